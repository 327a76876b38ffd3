/*
 * Builds the full-screen view on the first show() and reuses it afterwards, since hide() keeps the
 * window. A failed build stores nothing, so that show() returns null and the next one tries again.
 */
#include "QmlHoldWindow.h"

#include "ui/main/ContentViewModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>
#include <cstdio>

namespace pulcro {

QmlHoldWindow::QmlHoldWindow(QQmlEngine& engine, ContentViewModel& viewModel, QString notice,
                             QWindow* near)
    : engine_(engine), viewModel_(viewModel), notice_(std::move(notice)), near_(near) {}

QmlHoldWindow::~QmlHoldWindow() = default;

QWindow* QmlHoldWindow::show() {
    if (!window_) {
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/Pulcro/hold/HoldView.qml")));
        QObject* made = component.createWithInitialProperties(
            {{QStringLiteral("viewModel"), QVariant::fromValue(&viewModel_)},
             {QStringLiteral("notice"), notice_}});
        auto* window = qobject_cast<QQuickWindow*>(made);
        if (!window) {
            // A broken installation: the lock is refused, and this says why.
            std::fprintf(stderr, "Pulcro: the full-screen view could not be made: %s\n",
                         component.errorString().toLocal8Bit().constData());
            // The QML root may exist without being a QQuickWindow; window_ never takes it over, so
            // it is deleted here. Deleting null does nothing.
            delete made;
            return nullptr;
        }
        window_.reset(window);
    }
    // The output the user is looking at: the main window's.
    if (near_ && near_->screen())
        window_->setScreen(near_->screen());
    window_->showFullScreen();
    window_->raise();
    window_->requestActivate();
    return window_.get();
}

void QmlHoldWindow::hide() {
    if (window_)
        window_->hide();
}

} // namespace pulcro
