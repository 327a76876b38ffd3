// The real program's main window on the real Linux platform: process start to the first frame,
// the tray panel's openings (the first one compiles it; each one makes its window), then the
// resident memory after a few idle seconds unlocked and locked. Run under a display
// (Xvfb) with a fresh XDG_CONFIG_HOME. Prints figures; never fails.
#include "app/PulcroApp.h"
#include "app/TrayItem.h"
#include "model/SettingsKeys.h"
#include "platform/linux/LinuxPlatform.h"

#include <QApplication>
#include <QFile>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>
#include <vector>

Q_IMPORT_QML_PLUGIN(PulcroPlugin)

namespace {
// Seconds since this process was created (exec), from /proc.
double secondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double start = fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    return up - start;
}
long rssKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}
} // namespace

int main(int argc, char** argv) {
    const auto mainEntered = std::chrono::steady_clock::now();
    const double beforeMain = secondsSinceProcessStart();
    const auto since = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                         mainEntered)
            .count();
    };
    // As the program does: the software scene graph unless QT_QUICK_BACKEND names another.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pulcro"));
    const double appReady = since();
    pulcro::PulcroApp app(std::make_unique<pulcro::LinuxPlatform>(
        QStringLiteral(PULCRO_RESOURCE_DIR), QStringLiteral(PULCRO_BUILD_BINDIR)));
    app.settings().writeBool(pulcro::settings::onboardingComplete, true);
    const double platformReady = since();
    app.blocker();
    const double engineReady = since();
    if (!app.showWindows())
        return 1;
    const double windowsLoaded = since();
    std::printf("after main: QApplication %.0f ms, platform %.0f ms, engine %.0f ms, windows "
                "loaded %.0f ms\n",
                appReady, platformReady - appReady, engineReady - platformReady,
                windowsLoaded - engineReady);
    QQuickWindow* window = app.mainWindow();
    bool first = true;
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        ++frames;
        if (!first)
            return;
        first = false;
        const double ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - mainEntered)
                              .count();
        std::printf("platform %s, scene graph %s\n", qPrintable(QGuiApplication::platformName()),
                    qPrintable(QQuickWindow::sceneGraphBackend().isEmpty()
                                   ? QStringLiteral("default")
                                   : QQuickWindow::sceneGraphBackend()));
        std::printf("process start -> first frame: %.0f ms (%.0f ms before main)\n",
                    ms + beforeMain * 1000.0, beforeMain * 1000.0);
    });
    int framesAtTwoSeconds = 0;
    QTimer::singleShot(2000, [&] { framesAtTwoSeconds = frames; });
    // Six openings of the panel, 200 ms apart: from the opening to its first frame, and how much
    // of it was making the window. Closed again after each, as the focus moving away does.
    std::vector<std::pair<double, double>> openings; // (to first frame, making the window)
    std::chrono::steady_clock::time_point opened;
    std::function<void()> openPanel = [&] {
        pulcro::TrayItem* item = app.trayItem();
        if (!item)
            return;
        opened = std::chrono::steady_clock::now();
        item->showPanel(QRect(), QPoint(100, 10));
        QQuickWindow* panel = item->panel();
        if (!panel)
            return;
        QObject::connect(panel, &QQuickWindow::frameSwapped, panel, [&, panel, item] {
            QObject::disconnect(panel, &QQuickWindow::frameSwapped, nullptr, nullptr);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opened)
                    .count();
            openings.emplace_back(ms, item->lastPanelCreationMs());
            QTimer::singleShot(0, panel, [item] { item->togglePanel(QRect(), QPoint()); });
            if (openings.size() < 6)
                QTimer::singleShot(200, openPanel);
        });
    };
    QTimer::singleShot(2500, [&] { openPanel(); });
    QTimer::singleShot(4000, [&] {
        if (!openings.empty()) {
            std::printf("panel opening -> first frame: first %.1f ms (making it %.1f ms), then",
                        openings.front().first, openings.front().second);
            for (std::size_t i = 1; i < openings.size(); ++i)
                std::printf(" %.1f (%.1f)", openings[i].first, openings[i].second);
            std::printf(" ms\n");
        }
        std::printf("frames drawn in 2 idle seconds: %d\n", frames - framesAtTwoSeconds);
        std::printf("idle RSS unlocked: %.1f MB\n", double(rssKiB()) / 1024.0);
        app.blocker().lock();
        std::printf("lock %s\n", app.blocker().isLocked() ? "on" : "refused");
    });
    QTimer::singleShot(8000, [&] {
        std::printf("idle RSS locked: %.1f MB\n", double(rssKiB()) / 1024.0);
        app.blocker().unlock();
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
