#include "SystemClock.h"

namespace pulcro {

double SystemClock::absoluteTime() const {
    // 2001-01-01T00:00:00Z is 978307200 seconds after the Unix epoch.
    constexpr double kReferenceDateOffset = 978307200.0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() - kReferenceDateOffset;
}

} // namespace pulcro
