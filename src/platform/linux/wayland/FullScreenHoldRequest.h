#pragma once

#include "ShortcutsInhibitManager.h"
#include "ShortcutsInhibitor.h"
#include "platform/HoldWindow.h"
#include "platform/InputTap.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <memory>

namespace pulcro {

// A full-screen hold being taken: the view is shown, and once the compositor has given it the
// keyboard focus, its shortcuts are inhibited; the answer is the tap once the inhibitor is
// active. Destroyed before that, the view goes away and the shortcuts stay the compositor's.
class FullScreenHoldRequest final : public QObject, public PendingTap {
public:
    FullScreenHoldRequest(ShortcutsInhibitManager& manager, HoldWindow& window, TapScope scope,
                          InputFilterCallback callback, void* userData,
                          std::chrono::milliseconds limit, TapAnswer answer, TapRefusal* refusal);
    ~FullScreenHoldRequest() override;

private:
    void step();
    void refuse(const QString& why);
    void answer(std::unique_ptr<InputTap> tap);

    ShortcutsInhibitManager& manager_;
    HoldWindow& holdWindow_;
    const TapScope scope_;
    const InputFilterCallback callback_;
    void* const userData_;
    TapAnswer answer_;
    TapRefusal* const refusal_;
    QPointer<QWindow> window_;
    std::unique_ptr<ShortcutsInhibitor> inhibitor_;
    QTimer poll_;
    QTimer deadline_;
    bool answered_ = false;
};

} // namespace pulcro
