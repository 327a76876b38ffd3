/*
 * Builds the program's services and hands them to one another, so their lifetimes have to nest.
 * Platform, settings, appearance and palette exist from construction, while the engine and the
 * view model wait for their first use, at the latest in showWindows(). Teardown runs the other
 * way, from QML down to the services.
 */
#include "VantrelApp.h"

#include "ReviewPromptPolicy.h"
#include "appearance/PortalSystemAppearance.h"
#include "platform/linux/LinuxPlatform.h"
#include "ui/components/QmlEngineSetup.h"
#include "ui/main/ContentViewModel.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

namespace pulcro {

VantrelApp::VantrelApp(QObject* parent)
    : VantrelApp(std::make_unique<LinuxPlatform>(),
                 std::make_unique<SettingsStore>(SettingsStore::defaultFilePath()),
                 std::make_unique<PortalSystemAppearance>(), parent) {}

// The palette is built from the members, as the parameters have been moved from; the header's
// declaration order makes them ready first.
VantrelApp::VantrelApp(std::unique_ptr<Platform> platform, std::unique_ptr<SettingsStore> settings,
                       std::unique_ptr<SystemAppearance> appearance, QObject* parent)
    : QObject(parent), platform_(std::move(platform)), settings_(std::move(settings)),
      appearance_(std::move(appearance)),
      palette_(std::make_unique<ThemePalette>(*settings_, *appearance_)) {}

VantrelApp::~VantrelApp() {
    // Windows go first so no view reads the engine while it ends its lock.
    qml_.reset();
    contentViewModel_.reset();
    blocker_.reset();
}

KeyboardBlocker& VantrelApp::blocker() {
    if (!blocker_)
        blocker_ = std::make_unique<KeyboardBlocker>(*platform_, *settings_);
    return *blocker_;
}

ContentViewModel& VantrelApp::contentViewModel() {
    if (!contentViewModel_) {
        SettingsStore* store = settings_.get();
        Platform* platform = platform_.get();
        // The lambda keeps bare pointers, which hold because both services outlive the view model.
        auto consult = [store, platform](const QDateTime& now) {
            return ReviewPromptPolicy(*store, platform->bundle()).recordCompletedCleaning(now);
        };
        contentViewModel_ =
            std::make_unique<ContentViewModel>(blocker(), *settings_, *palette_, consult);
    }
    return *contentViewModel_;
}

QQuickWindow* VantrelApp::mainWindow() const {
    // constFirst() needs a non-empty list, and a failed load leaves no root object.
    if (!qml_ || qml_->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(qml_->rootObjects().constFirst());
}

bool VantrelApp::showWindows() {
    qml_ = std::make_unique<QQmlApplicationEngine>();
    preparePulcroQmlEngine(*qml_);
    // Must come before load(), since initial properties reach only objects created afterwards.
    qml_->setInitialProperties(
        {{QStringLiteral("viewModel"), QVariant::fromValue(&contentViewModel())}});
    qml_->load(QUrl(QStringLiteral("qrc:/Pulcro/Main.qml")));
    return mainWindow() != nullptr;
}

} // namespace pulcro
