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

} // namespace pulcro::testing
