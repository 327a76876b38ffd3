#include "EventFilter.h"

#include "LockSession.h"

namespace pulcro {

FilterResult keyboardEventFilter(const InputEvent& event, void* userData) {
    using K = DeferredSteps::Kind;
    auto* session = static_cast<LockSession*>(userData);
    if (!session)
        return FilterResult::pass;

    if (event.kind == InputKind::tapLost) {
        // Nothing holds the input any more: showing a lock would tell the user the keyboard is
        // safe to wipe while every key reaches the desktop. The tap can end while the lock is
        // still being taken, so the unlock is queued either way; it does nothing where no lock
        // is held by the time it runs.
        if (event.loss == TapLoss::ended)
            session->queue(K::unlock);
        else if (event.loss == TapLoss::keyboardTaken)
            session->queue(K::unlockKeyboardTaken);
        else if (event.loss == TapLoss::sessionEnded)
            session->queue(K::unlockSessionEnded);
        else
            session->reenableTap();
        return FilterResult::pass;
    }
    if (!session->isLocked())
        return FilterResult::pass;

    switch (event.kind) {
    case InputKind::button:
    case InputKind::motion:
    case InputKind::scroll:
        session->queue(K::trackpad);
        if (event.kind == InputKind::button && event.button == PointerButton::left)
            return FilterResult::pass;
        // A tap that sees every pointing device cannot tell the pad from a mouse, so an attached
        // mouse lets everything through. A tap that sees the built-in pad alone blocks it
        // whether or not a mouse is attached: the mouse is never intercepted.
        return session->passesPointer() ? FilterResult::pass : FilterResult::drop;
    case InputKind::key:
        if (!event.down)
            return FilterResult::drop;
        // A press the system acts on counts only while it is told not to act.
        if ((event.code == kTouchIdKeyCode || event.observed) &&
            !session->deliversPowerKey(event.observed))
            return FilterResult::drop;
        session->queue(K::keyPress, event.code);
        if (session->wantsDetection(event.code))
            session->queue(K::detection, event.code);
        // The Escape gesture is counted here, before the filter returns.
        if (event.code == kEscapeKeyCode && session->countEscape())
            session->queue(K::unlock);
        return FilterResult::drop;
    case InputKind::modifier:
        session->queue(K::markOnly, event.code);
        return FilterResult::drop;
    case InputKind::mediaKey:
        if (event.down)
            session->queue(K::media, event.code);
        return FilterResult::drop;
    case InputKind::tapLost:
        break;
    }
    return FilterResult::drop;
}

} // namespace pulcro
