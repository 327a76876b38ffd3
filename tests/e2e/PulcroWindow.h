#pragma once

#include "MainLoopWait.h"
#include "PulcroProcess.h"
#include "ScreenCapture.h"

#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <utility>
#include <vector>

namespace pulcro::testing {

// Waits until the running Pulcro shows a top-level window; its rectangle, or an empty one when
// none appeared within timeoutMs.
inline QRect waitForPulcroWindow(PulcroProcess& pulcro, const ScreenCapture& screen,
                                 int timeoutMs = 60000) {
    xcb_window_t window = 0;
    if (!waitUntil(
            [&] { return pulcro.running() && (window = screen.windowOfProcess(pulcro.pid())); },
            timeoutMs))
        return {};
    return screen.rectOf(window);
}

using Screenshots = std::vector<std::pair<QString, QImage>>;

// Writes each named picture as dir/name.png.
inline void saveScreenshots(const QString& dir, const Screenshots& shots) {
    QDir().mkpath(dir);
    for (const auto& [name, image] : shots)
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace pulcro::testing
