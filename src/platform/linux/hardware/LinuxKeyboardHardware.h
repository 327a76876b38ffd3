#pragma once

#include "platform/KeyboardHardware.h"

#include <QObject>
#include <QString>

#include <functional>

namespace pulcro {

// The built-in keyboard's layout, in this order: the HID country code the kernel shows for an
// Apple HID device (/sys/bus/hid/devices/<bus>:05AC:<product>.<n>/country), that device's product
// id against hid-apple's ANSI, ISO and JIS ids, the XKB keyboard model org.freedesktop.locale1
// reports (X11Model, asked without waiting), else ANSI. Whether the ISO keys are exchanged comes
// from hid_apple's or applespi's iso_layout parameter and the country code, as the drivers
// decide it. Files that are missing or unreadable count as saying nothing.
class LinuxKeyboardHardware final : public QObject, public KeyboardHardware {
    Q_OBJECT
public:
    // sysfsRoot is "/sys" on a real system; tests pass a folder they built. An empty bus address
    // asks the system bus, a non-empty one that bus.
    explicit LinuxKeyboardHardware(const QString& sysfsRoot, const QString& busAddress = {});

    KeyboardHardwareFacts facts() override { return facts_; }
    void onChange(std::function<void()> changed) override { changed_ = std::move(changed); }
    // True once locale1 has answered, or failed to.
    bool locale1Answered() const { return locale1Answered_; }

private:
    void readSysfs(const QString& root);
    void askLocale1(const QString& busAddress);

    KeyboardHardwareFacts facts_;
    std::function<void()> changed_;
    bool locale1Answered_ = false;
};

} // namespace pulcro
