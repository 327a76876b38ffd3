#pragma once

#include "platform/LightLevel.h"

#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace pulcro {

// The kernel's change reports on sysfs attributes: an attribute the kernel notifies (a
// backlight's actual_brightness, an LED's brightness_hw_changed) wakes poll() with POLLPRI
// after each change, once it has been read; the report is taken by reading it again from the
// start. Watched on the main loop, so a level that does not change costs no wake-up at all.
class SysfsChangeWatch final : public LevelWatch {
public:
    // Watches every file; nullptr when one of them cannot be opened.
    static std::unique_ptr<SysfsChangeWatch> create(const QStringList& files,
                                                    std::function<void()> onChange);
    ~SysfsChangeWatch() override;

private:
    explicit SysfsChangeWatch(std::function<void()> onChange) : onChange_(std::move(onChange)) {}
    void reported(int fd);

    std::function<void()> onChange_;
    std::vector<int> fds_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

} // namespace pulcro
