#pragma once

#include "ShortcutsInhibitor.h"
#include "platform/InputTap.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>

namespace pulcro {

// A lock held by a window of ours on Wayland, without privileges: the window fills the output,
// has the keyboard focus, and holds the compositor's shortcuts inhibited, so every key the
// compositor would act on comes to it instead. Its keys and clicks reach the filter with the
// kernel codes; keys never go further, and a click the filter drops never reaches the view.
// When the compositor gives the focus (or the shortcuts) to someone else, the filter hears that
// the keyboard was taken. Main thread only.
class FullScreenHoldTap final : public QObject, public InputTap {
public:
    // hide is called once, when the tap ends, to put the window away.
    FullScreenHoldTap(QWindow& window, std::unique_ptr<ShortcutsInhibitor> inhibitor,
                      TapScope scope, InputFilterCallback callback, void* userData,
                      std::function<void()> hide);
    ~FullScreenHoldTap() override;

    void attach() override;
    void detach() override;
    void setEnabled(bool enabled) override { enabled_ = enabled; }

    // The kernel key code of a key event from Qt's Wayland platform (XKB code − 8).
    static KeyCode kernelCodeOf(quint32 nativeScanCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkHold();

    QPointer<QWindow> window_;
    std::unique_ptr<ShortcutsInhibitor> inhibitor_;
    const TapScope scope_;
    const InputFilterCallback callback_;
    void* const userData_;
    std::function<void()> hide_;
    bool attached_ = false;
    bool enabled_ = true;
    bool taken_ = false;
};

} // namespace pulcro
