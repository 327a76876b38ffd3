#pragma once

#include "platform/HoldWindow.h"

#include <QPointer>
#include <QString>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace pulcro {

class ContentViewModel;

// The full-screen lock's window: the QML HoldView, made on its first showing and kept for the
// next locks, full screen on the output of the given window (the main window). Main thread only.
class QmlHoldWindow final : public HoldWindow {
public:
    // notice: the line about what the desktop still acts on.
    QmlHoldWindow(QQmlEngine& engine, ContentViewModel& viewModel, QString notice, QWindow* near);
    ~QmlHoldWindow() override;

    QWindow* show() override;
    void hide() override;
    // The view's window once it was shown; null before.
    QQuickWindow* window() const { return window_.get(); }

private:
    QQmlEngine& engine_;
    ContentViewModel& viewModel_;
    const QString notice_;
    QPointer<QWindow> near_;
    std::unique_ptr<QQuickWindow> window_;
};

} // namespace pulcro
