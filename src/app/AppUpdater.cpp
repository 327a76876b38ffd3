/*
 * Starts the framework's controller and carries its availability flag to the main thread in queued
 * calls. Each call holds only a weak reference to the updater, so one that arrives after
 * destruction changes nothing.
 */
#include "AppUpdater.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

namespace pulcro {

AppUpdater::AppUpdater(UpdateFramework& framework, QObject* parent)
    : QObject(parent), self_(std::make_shared<AppUpdater*>(this)) {
    controller_ = framework.startController();
    if (!controller_)
        return;

    std::weak_ptr<AppUpdater*> weakSelf = self_;
    cancellable_ = controller_->observeCanCheckForUpdates([weakSelf](bool value) {
        // The framework may report on any thread; the value is always assigned on the main one.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [weakSelf, value] {
                if (auto self = weakSelf.lock())
                    (*self)->setCanCheckForUpdates(value);
            },
            Qt::QueuedConnection);
    });
}

AppUpdater::~AppUpdater() {
    // Released first, so values still queued find no updater; the subscription then ends before
    // the controller that issued it.
    self_.reset();
    cancellable_.reset();
    controller_.reset();
}

void AppUpdater::checkForUpdates() {
    if (controller_)
        controller_->checkForUpdates();
}

void AppUpdater::setCanCheckForUpdates(bool value) {
    // A repeated value stops here, so bindings are notified only on a real change.
    if (canCheckForUpdates_ == value)
        return;
    canCheckForUpdates_ = value;
    emit canCheckForUpdatesChanged();
}

} // namespace pulcro
