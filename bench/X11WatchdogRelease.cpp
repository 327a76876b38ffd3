// How soon the X11 lock gives the keyboard back once Pulcro stops beating (stopped, hung): the
// grab watchdog program holds the grab window, Pulcro's keyboard grab sits on it, the beats
// stop, and another client tries to grab the keyboard every millisecond until it may. Printed
// beside the watchdog's limit (2 s) and the promise to the user (2.5 s); never fails. Also the
// cost of one heartbeat. On a private Xvfb.
#include "XClient.h"
#include "XvfbServer.h"

#include "platform/linux/desktop/ProgramLayout.h"
#include "platform/linux/x11/X11GrabWatchdog.h"
#include "platform/linux/x11/X11WatchdogProtocol.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <vector>

using namespace pulcro;
using namespace pulcro::testing;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

bool grabKeyboard(xcb_connection_t* c, xcb_window_t w) {
    auto* r = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 1, w, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(r);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string whyNot;
    auto server = XvfbServer::start(whyNot);
    if (!server) {
        std::printf("skipped: %s\n", whyNot.c_str());
        return 0;
    }
    ::setenv("DISPLAY", server->display().c_str(), 1);
    const std::string program =
        ProgramLayout(QStringLiteral(PULCRO_BUILD_BINDIR))
            .helperProgram(QString::fromLatin1(X11GrabWatchdog::kProgramName))
            .toStdString();
    auto watchdog = X11GrabWatchdog::start(program);
    xcb_connection_t* pulcro = xcb_connect(server->display().c_str(), nullptr);
    XClient other(server->display());
    if (!watchdog || xcb_connection_has_error(pulcro) || !other.ok()) {
        std::printf("skipped: the watchdog or the X connections could not start\n");
        return 0;
    }

    // The cost of a heartbeat on the main loop (read the reports, send one byte).
    constexpr int kBeats = 20000;
    const auto beatsStart = Clock::now();
    for (int i = 0; i < kBeats; ++i)
        watchdog->beat();
    const double beatUs = ms(Clock::now() - beatsStart) * 1000.0 / kBeats;

    constexpr int kRuns = 8;
    std::vector<double> releaseMs;
    for (int run = 0; run < kRuns; ++run) {
        if (!watchdog->arm([&](xcb_window_t w) { return grabKeyboard(pulcro, w); })) {
            std::printf("skipped: the grab was refused\n");
            return 0;
        }
        const Clock::time_point lastBeat = Clock::now();
        watchdog->beat();
        // Pulcro is "stopped" from here: no beats. The other client asks every millisecond.
        while (other.grabKeyboard() != XCB_GRAB_STATUS_SUCCESS)
            ::poll(nullptr, 0, 1);
        releaseMs.push_back(ms(Clock::now() - lastBeat));
        other.ungrab();
        watchdog->beat();
        watchdog->takeFired();
        xcb_ungrab_keyboard(pulcro, XCB_CURRENT_TIME);
        xcb_flush(pulcro);
    }
    std::sort(releaseMs.begin(), releaseMs.end());
    std::printf("X11 watchdog, last heartbeat to keyboard free for another client (%d runs):\n",
                kRuns);
    std::printf("  min %.0f ms  median %.0f ms  max %.0f ms   | watchdog limit %lld ms, "
                "promise 2500 ms\n",
                releaseMs.front(), releaseMs[releaseMs.size() / 2], releaseMs.back(),
                static_cast<long long>(x11_watchdog::kStallLimit.count()));
    std::printf("  one heartbeat: %.2f us   | beat interval %lld ms\n", beatUs,
                static_cast<long long>(x11_watchdog::kBeatInterval.count()));
    watchdog.reset();
    xcb_disconnect(pulcro);
    return 0;
}
