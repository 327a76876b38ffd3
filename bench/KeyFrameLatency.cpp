// Key press to the frame that shows it: the main window on the simulated platform, keys injected
// through the input tap at 100 a second while locked; for each key, the time from the injection
// to the first frame swapped after the key's look changed, and to the end of its 0.25 s turn to
// green. Runs on the platform Qt picks (offscreen unless DISPLAY is set and QT_QPA_PLATFORM says
// otherwise). Prints figures; never fails.
#include "app/PulcroApp.h"
#include "model/SettingsKeys.h"
#include "platform/testing/SimulatedPlatform.h"
#include "ui/main/ContentViewModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(PulcroPlugin)

using namespace pulcro;

namespace {
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}
} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int keys = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;

    QTemporaryDir dir;
    auto* sim = new SimulatedPlatform;
    auto settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
    settings->writeBool(settings::onboardingComplete, true);
    PulcroApp app(std::unique_ptr<Platform>(sim), std::move(settings),
                  std::make_unique<FixedSystemAppearance>(ColorScheme::dark));
    if (!app.showWindows())
        return 1;
    QQuickWindow* window = app.mainWindow();
    KeyboardBlocker& engine = app.blocker();
    VirtualKeyboardModel& keyboard = *app.contentViewModel().keyboard();
    const QList<int> required = engine.requiredKeyList();

    QElapsedTimer clock;
    clock.start();
    std::vector<double> toFrame, toGreen;
    qint64 injectedAt = -1;
    bool changed = false;
    int sent = 0;
    int code = -1;

    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (injectedAt >= 0 && changed) {
            toFrame.push_back(double(clock.nsecsElapsed() - injectedAt) / 1e6);
            injectedAt = -1;
        }
    });
    for (VirtualKeyItem* item : keyboard.keyItems()) {
        QObject::connect(item, &VirtualKeyItem::lookChanged, item, [&, item] {
            if (item->keyCode() == code && item->isCleaned())
                changed = true;
        });
    }

    QTimer sweep;
    sweep.setTimerType(Qt::PreciseTimer);
    sweep.setInterval(10); // 100 keys a second
    QObject::connect(&sweep, &QTimer::timeout, [&] {
        if (sent == keys) {
            sweep.stop();
            QTimer::singleShot(400, &qapp, &QCoreApplication::quit);
            return;
        }
        const int index = sent % int(required.size());
        if (index == 0) {
            // A new round: every key uncleaned again, still locked.
            engine.resetProgress();
        }
        if (injectedAt >= 0) // the previous key never reached a frame: count it as late
            toFrame.push_back(double(clock.nsecsElapsed() - injectedAt) / 1e6);
        code = required[index];
        changed = false;
        injectedAt = clock.nsecsElapsed();
        sim->inject(InputEvent::key(code, true));
        sim->drainMainQueue();
        ++sent;
    });

    // Full green: the key's colour animation (0.25 s) ends on the next frame after it.
    QMetaObject::Connection c;
    QTimer::singleShot(500, [&] {
        engine.lock();
        const qint64 t0 = clock.nsecsElapsed();
        const int probe = required[0];
        sim->inject(InputEvent::key(probe, true));
        sim->drainMainQueue();
        QTimer::singleShot(250, [&, t0] {
            c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&, t0] {
                if (toGreen.empty())
                    toGreen.push_back(double(clock.nsecsElapsed() - t0) / 1e6);
                QObject::disconnect(c);
                engine.resetProgress();
                sweep.start();
            });
            window->update();
        });
    });
    QApplication::exec();

    std::printf("platform %s, %d keys at 100/s\n", qPrintable(QGuiApplication::platformName()),
                sent);
    std::printf("key press -> first frame showing the change: median %.2f ms, p99 %.2f ms, max "
                "%.2f ms (%zu samples)\n",
                percentile(toFrame, 0.5), percentile(toFrame, 0.99), percentile(toFrame, 1.0),
                toFrame.size());
    if (!toGreen.empty())
        std::printf("key press -> frame with the key fully green (0.25 s animation): %.1f ms\n",
                    toGreen.front());
    return 0;
}
