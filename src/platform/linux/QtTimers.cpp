/*
 * Runs repeating and one-shot work from Qt timers and hands background jobs to a private thread
 * pool. Delays come in as seconds and are rounded to whole milliseconds.
 */
#include "QtTimers.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <cmath>

namespace pulcro {

namespace {
class QtRepeatingTimer final : public RepeatingTimer {
public:
    QtRepeatingTimer(double interval, std::function<void()> tick) {
        timer_.setTimerType(Qt::PreciseTimer);
        // For example, 0.0166 s becomes 17 ms; anything under half a millisecond becomes 0, which
        // fires on every pass of the event loop.
        timer_.setInterval(static_cast<int>(std::lround(interval * 1000.0)));
        QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
        timer_.start();
    }

private:
    QTimer timer_;
};
} // namespace

QtTimers::QtTimers() {
    // With a single thread, jobs of equal priority run one at a time in the order they were
    // queued.
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(10000);
    worker_.setObjectName(QStringLiteral("pulcro-restore"));
}

QtTimers::~QtTimers() {
    worker_.waitForDone();
}

std::unique_ptr<RepeatingTimer> QtTimers::startRepeating(double intervalSeconds,
                                                         std::function<void()> tick) {
    return std::make_unique<QtRepeatingTimer>(intervalSeconds, std::move(tick));
}

void QtTimers::singleShot(double delaySeconds, std::function<void()> work) {
    // The application object as context makes the work run in its thread.
    QTimer::singleShot(static_cast<int>(std::lround(delaySeconds * 1000.0)), Qt::PreciseTimer,
                       QCoreApplication::instance(), std::move(work));
}

void QtTimers::runInBackground(std::function<void()> work) {
    worker_.start(std::move(work));
}

} // namespace pulcro
