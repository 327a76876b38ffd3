#include "VantrelApp.h"

#include "platform/linux/LinuxPlatform.h"

#include <QQmlApplicationEngine>
#include <QUrl>

namespace pulcro {

VantrelApp::VantrelApp(QObject* parent)
    : QObject(parent), platform_(std::make_unique<LinuxPlatform>()),
      settings_(std::make_unique<SettingsStore>(SettingsStore::defaultFilePath())) {}

VantrelApp::~VantrelApp() {
    // Windows go first so no view reads the engine while it ends its lock.
    qml_.reset();
    blocker_.reset();
}

KeyboardBlocker& VantrelApp::blocker() {
    if (!blocker_)
        blocker_ = std::make_unique<KeyboardBlocker>(*platform_, *settings_);
    return *blocker_;
}

bool VantrelApp::showWindows() {
    qml_ = std::make_unique<QQmlApplicationEngine>();
    qml_->setInitialProperties({{QStringLiteral("blocker"), QVariant::fromValue(&blocker())}});
    qml_->load(QUrl(QStringLiteral("qrc:/Pulcro/Main.qml")));
    return !qml_->rootObjects().isEmpty();
}

} // namespace pulcro
