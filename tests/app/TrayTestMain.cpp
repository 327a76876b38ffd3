// The tray item against a real session bus: a private dbus-daemon with a stand-in
// StatusNotifierWatcher, and a private Xvfb for the panel window.
#include "../platform/linux/PrivateBus.h"
#include "StandInWatcher.h"
#include "TrayTestEnvironment.h"
#include "XvfbServer.h"

#include <QApplication>
#include <QDBusConnection>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// A statically linked QML plugin has to be imported by name in the executable, or its types are
// not registered.
Q_IMPORT_QML_PLUGIN(PulcroPlugin)

namespace pulcro::testing {
namespace {
// Holds a reason from the start and is cleared only when both servers are up, so a path that
// starts neither still makes the tests skip.
std::string gSkipReason = "the X server and the session bus were not started";
QString gBusAddress;
// Set only once the watcher is registered on the bus; main owns the object.
StandInWatcher* gWatcher = nullptr;
} // namespace

const std::string& traySkipReason() {
    return gSkipReason;
}
QString trayBusAddress() {
    return gBusAddress;
}
StandInWatcher* trayWatcher() {
    return gWatcher;
}

} // namespace pulcro::testing

int main(int argc, char** argv) {
    using namespace pulcro::testing;
    ::testing::InitGoogleTest(&argc, argv);

    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<PrivateBus> bus;
    // Listing the tests starts no servers, since no test body will run.
    if (!::testing::GTEST_FLAG(list_tests)) {
        std::string whyNot;
        server = XvfbServer::start(whyNot);
        if (!server) {
            // Without an X server the bus is not started either, and bus stays null. It is used
            // below only when the skip reason is empty, which implies both exist.
            gSkipReason = "needs a private X server: " + whyNot;
        } else {
            bus = std::make_unique<PrivateBus>();
            if (bus->address().isEmpty())
                gSkipReason = "needs dbus-daemon (package dbus-daemon)";
            else
                gSkipReason.clear();
        }
    }
    if (gSkipReason.empty()) {
        gBusAddress = bus->address();
        ::setenv("DISPLAY", server->display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("XDG_SESSION_TYPE", "x11", 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", gBusAddress.toUtf8().constData(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("XDG_CURRENT_DESKTOP");
        // The software scene graph: no GL driver (and its process-long allocations) needed.
        ::setenv("QT_QUICK_BACKEND", "software", 1);
    } else if (!std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    // The block destroys QApplication before main returns, while the X server and the bus,
    // declared outside it, are still running.
    int rc = 0;
    {
        // Reads the platform and display from the environment as it is constructed, so the
        // variables above must be set first.
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Pulcro"));
        QThread watcherThread;
        std::unique_ptr<StandInWatcher> watcher;
        if (gSkipReason.empty()) {
            // The watcher is in place before the program first asks whether a tray exists.
            watcher = std::make_unique<StandInWatcher>();
            QDBusConnection panel =
                QDBusConnection::connectToBus(gBusAddress, QStringLiteral("stand-in-panel"));
            if (!panel.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")) ||
                !panel.registerObject(QStringLiteral("/StatusNotifierWatcher"), watcher.get(),
                                      QDBusConnection::ExportAllContents))
                gSkipReason = "the stand-in StatusNotifierWatcher could not be registered";
            else
                gWatcher = watcher.get();
            // On a thread of its own the watcher can answer bus calls even while the main thread
            // is blocked in one. Registration comes first, so the object is already exported when
            // the thread starts.
            watcher->moveToThread(&watcherThread);
            watcherThread.start();
        }
        rc = RUN_ALL_TESTS();
        // True only if registration succeeded; after a failed one the unique_ptr deletes the
        // watcher at the end of the block, once its thread has stopped.
        if (gWatcher) {
            QDBusConnection(QStringLiteral("stand-in-panel"))
                .unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
            // Ends on its own thread, where it lives.
            watcher.release()->deleteLater();
            gWatcher = nullptr;
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-panel"));
        // Must come after deleteLater, because a finishing QThread still carries out the deletions
        // queued for its objects.
        watcherThread.quit();
        watcherThread.wait();
    }
    return rc;
}
