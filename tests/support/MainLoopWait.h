#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace pulcro::testing {

// Runs the main loop until pred holds; false after timeoutMs. The timeout is only a safety net for
// something that never happens, never a measurement.
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 10000,
                      std::chrono::milliseconds pause = std::chrono::milliseconds(20)) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(pause);
    }
    return true;
}

// The same, with the safety net as a duration (`60s`).
inline bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout,
                      std::chrono::milliseconds pause = std::chrono::milliseconds(20)) {
    return waitUntil(pred, static_cast<int>(timeout.count()), pause);
}

// Runs the main loop until the picture look() takes has stopped changing: the same picture
// `looks` times in a row, `pause` apart, so every animation and fade of a change has ended.
// False after timeoutMs.
template <typename Look>
bool waitUntilStill(Look look, int timeoutMs = 10000, int looks = 4,
                    std::chrono::milliseconds pause = std::chrono::milliseconds(40)) {
    auto last = look();
    int same = 1;
    return waitUntil(
        [&] {
            auto now = look();
            same = now == last ? same + 1 : 1;
            last = std::move(now);
            return same >= looks;
        },
        timeoutMs, pause);
}

} // namespace pulcro::testing
