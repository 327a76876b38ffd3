/*
 * Turns the Qt events of one full-screen window into filter callbacks for as long as the hold
 * lasts. Input enters through eventFilter and changes of window or inhibitor state through
 * checkHold; both look at attached_ and taken_, so the filter is called only between attach and
 * detach. Once taken_ is set nothing clears it: a lost hold stays lost, and taking it again needs
 * a new tap.
 */
#include "FullScreenHoldTap.h"

#include "platform/linux/keys/KeyKinds.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pulcro {

FullScreenHoldTap::FullScreenHoldTap(QWindow& window, std::unique_ptr<ShortcutsInhibitor> inhibitor,
                                     TapScope scope, InputFilterCallback callback, void* userData,
                                     std::function<void()> hide)
    : window_(&window), inhibitor_(std::move(inhibitor)), scope_(scope), callback_(callback),
      userData_(userData), hide_(std::move(hide)) {
    // Keys and clicks pass this filter before the view sees them.
    window.installEventFilter(this);
    // checkHold reads all three states afresh, so it does not matter which signal woke it. The
    // inhibitor must not be null, because checkHold dereferences it.
    connect(&window, &QWindow::activeChanged, this, &FullScreenHoldTap::checkHold);
    connect(&window, &QWindow::visibleChanged, this, &FullScreenHoldTap::checkHold);
    connect(inhibitor_.get(), &ShortcutsInhibitor::activeChanged, this,
            &FullScreenHoldTap::checkHold);
}

FullScreenHoldTap::~FullScreenHoldTap() {
    // window_ is a QPointer and reads null if the window was destroyed first.
    if (window_)
        window_->removeEventFilter(this);
    // The shortcuts go back to the compositor before the window goes.
    inhibitor_.reset();
    // Calling an empty std::function would throw, here out of a destructor.
    if (hide_)
        hide_();
}

// 38 gives 30, the kernel's KEY_A. Codes 0 to 7 give 0, which eventFilter takes as no key, instead
// of wrapping round to a huge unsigned number.
KeyCode FullScreenHoldTap::kernelCodeOf(quint32 nativeScanCode) {
    return nativeScanCode >= 8 ? static_cast<KeyCode>(nativeScanCode - 8) : 0;
}

void FullScreenHoldTap::attach() {
    attached_ = true;
    // Taken away between the answer and now: the filter hears it at once.
    checkHold();
}

void FullScreenHoldTap::detach() {
    attached_ = false;
}

void FullScreenHoldTap::checkHold() {
    if (taken_ || !window_)
        return;
    // All three must hold at once; losing any one ends the hold.
    if (window_->isVisible() && window_->isActive() && inhibitor_->isActive())
        return;
    // Set before the callback, so a further state change that the callback causes returns early
    // and the loss is not reported twice.
    taken_ = true;
    if (attached_)
        callback_(InputEvent::tapLost(TapLoss::keyboardTaken), userData_);
}

bool FullScreenHoldTap::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    const bool asking = attached_ && enabled_ && !taken_;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const KeyCode code = kernelCodeOf(key->nativeScanCode());
        const bool down = event->type() == QEvent::KeyPress;
        // A modifier changes when it goes down and up, never while held.
        const bool repeatOfModifier =
            key->isAutoRepeat() &&
            KeyKinds::of(static_cast<std::uint16_t>(code)) == InputKind::modifier;
        // Repeats of ordinary keys do go to the filter, marked as repeats. The filter's verdict is
        // not used for keys, since they are swallowed either way.
        if (asking && code != 0 && !repeatOfModifier)
            callback_(KeyKinds::event(static_cast<std::uint16_t>(code), down, key->isAutoRepeat()),
                      userData_);
        // No key reaches the view: the unlock button answers to clicks only.
        return true;
    }
    // Qt sends this ahead of a key press so that the receiver can claim the key over a shortcut.
    // It is kept from the view like the key itself, and not reported, as the press is.
    case QEvent::ShortcutOverride:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // With a keyboard-only scope, or while the filter is not asked, the pointer works in the
        // view as usual.
        if (!asking || scope_ != TapScope::keyboardAndPointer)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const PointerButton which = mouse->button() == Qt::LeftButton    ? PointerButton::left
                                    : mouse->button() == Qt::RightButton ? PointerButton::right
                                                                         : PointerButton::other;
        // A double click is a button going down too, so only the release type counts as up.
        const bool down = event->type() != QEvent::MouseButtonRelease;
        return callback_(InputEvent::pointerButton(which, down), userData_) == FilterResult::drop;
    }
    case QEvent::MouseMove:
        if (!asking || scope_ != TapScope::keyboardAndPointer)
            return false;
        return callback_(InputEvent::motion(), userData_) == FilterResult::drop;
    case QEvent::Wheel:
        if (!asking || scope_ != TapScope::keyboardAndPointer)
            return false;
        return callback_(InputEvent::scroll(), userData_) == FilterResult::drop;
    default:
        return false;
    }
}

} // namespace pulcro
