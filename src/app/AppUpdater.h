#pragma once

#include "platform/UpdateFramework.h"

#include <QObject>

#include <memory>

namespace pulcro {

// The one update checker of the process: starts the update framework where there is one, and
// mirrors its "a check can start now" flag onto the main thread. Main thread only.
class AppUpdater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    // Whether the framework was started; fixed at creation.
    Q_PROPERTY(bool hasController READ hasController CONSTANT)

public:
    explicit AppUpdater(UpdateFramework& framework, QObject* parent = nullptr);
    ~AppUpdater() override;

    bool canCheckForUpdates() const { return canCheckForUpdates_; }
    bool hasController() const { return controller_ != nullptr; }
    UpdateController* controller() const { return controller_.get(); }
    bool hasSubscription() const { return cancellable_.use_count() > 0; }

    // Asks the framework for a user-initiated check; nothing without a started framework.
    Q_INVOKABLE void checkForUpdates();

signals:
    void canCheckForUpdatesChanged();

private:
    void setCanCheckForUpdates(bool value);

    bool canCheckForUpdates_ = false;
    std::unique_ptr<UpdateController> controller_;
    std::shared_ptr<void> cancellable_;
    // Values queued to the main thread reach this object only while it exists.
    std::shared_ptr<AppUpdater*> self_;
};

} // namespace pulcro
