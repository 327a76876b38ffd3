#include "PulcroApp.h"

#include "AppUpdater.h"
#include "MenuBarItem.h"
#include "ReviewPromptPolicy.h"
#include "model/SettingsKeys.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/PortalSystemAppearance.h"
#include "ui/components/QmlEngineSetup.h"
#include "ui/main/ContentViewModel.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

namespace pulcro {

PulcroApp::PulcroApp(QObject* parent) : PulcroApp(std::make_unique<LinuxPlatform>(), parent) {}

PulcroApp::PulcroApp(std::unique_ptr<Platform> platform, QObject* parent)
    : PulcroApp(std::move(platform),
                std::make_unique<SettingsStore>(SettingsStore::defaultFilePath()),
                std::make_unique<PortalSystemAppearance>(), parent) {}

PulcroApp::PulcroApp(std::unique_ptr<Platform> platform, std::unique_ptr<SettingsStore> settings,
                     std::unique_ptr<SystemAppearance> appearance, QObject* parent)
    : QObject(parent), platform_(std::move(platform)), settings_(std::move(settings)),
      appearance_(std::move(appearance)),
      palette_(std::make_unique<ThemePalette>(*settings_, *appearance_)) {
    connect(settings_.get(), &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(settings::onboardingComplete))
            emit onboardingCompleteChanged();
    });
}

PulcroApp::~PulcroApp() {
    // Windows go first so no view reads the engine while it ends its lock.
    menuBarItem_.reset();
    qml_.reset();
    contentViewModel_.reset();
    blocker_.reset();
}

KeyboardBlocker& PulcroApp::blocker() {
    if (!blocker_)
        blocker_ = std::make_unique<KeyboardBlocker>(*platform_, *settings_);
    return *blocker_;
}

ContentViewModel& PulcroApp::contentViewModel() {
    if (!contentViewModel_) {
        SettingsStore* store = settings_.get();
        Platform* platform = platform_.get();
        auto consult = [store, platform](const QDateTime& now) {
            return ReviewPromptPolicy(*store, platform->bundle()).recordCompletedCleaning(now);
        };
        contentViewModel_ =
            std::make_unique<ContentViewModel>(blocker(), *settings_, *palette_, consult);
    }
    return *contentViewModel_;
}

AppUpdater& PulcroApp::updater() {
    if (!updater_)
        updater_ = std::make_unique<AppUpdater>(platform_->bundle(), platform_->updateFramework());
    return *updater_;
}

bool PulcroApp::onboardingComplete() const {
    return settings_->boolValue(QLatin1String(settings::onboardingComplete), false);
}

void PulcroApp::setOnboardingComplete(bool complete) {
    if (complete == onboardingComplete() &&
        settings_->contains(QLatin1String(settings::onboardingComplete)))
        return;
    settings_->writeBool(QLatin1String(settings::onboardingComplete), complete);
}

QQuickWindow* PulcroApp::mainWindow() const {
    if (!qml_ || qml_->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(qml_->rootObjects().constFirst());
}

bool PulcroApp::showWindows() {
    qml_ = std::make_unique<QQmlApplicationEngine>();
    preparePulcroQmlEngine(*qml_);
    updater();
    qml_->setInitialProperties(
        {{QStringLiteral("viewModel"), QVariant::fromValue(&contentViewModel())},
         {QStringLiteral("shell"), QVariant::fromValue<QObject*>(this)}});
    qml_->load(QUrl(QStringLiteral("qrc:/Pulcro/Main.qml")));
    if (!mainWindow())
        return false;
    menuBarItem_ = std::make_unique<MenuBarItem>(blocker(), *settings_, *palette_, *appearance_,
                                                 updater(), *qml_);
    menuBarItem_->show();
    return true;
}

} // namespace pulcro
