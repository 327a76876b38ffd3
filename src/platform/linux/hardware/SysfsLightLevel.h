#pragma once

#include "LogindBrightness.h"
#include "platform/LightLevel.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace pulcro {

// A light level read from sysfs (brightness over max_brightness) and set through logind, over
// one or more devices of a class: read from the first whose level can be read, written to all.
// Immutable after creation, so read and write are safe from any thread.
class SysfsLightLevel final : public LightLevel {
public:
    // The display backlight under sysfsRoot/class/backlight that the desktop uses: as the
    // kernel documents it, a firmware interface before a platform one before a raw one (the
    // first by name among equals); nullptr when there is none.
    static std::unique_ptr<SysfsLightLevel> displayBrightness(const QString& sysfsRoot,
                                                              LogindBrightness writer);
    // Every keyboard backlight LED under sysfsRoot/class/leds (a name ending in "kbd_backlight",
    // or in "kbd_backlight_<n>" for a second one of a name), by name; nullptr when there is none.
    static std::unique_ptr<SysfsLightLevel> keyboardBacklight(const QString& sysfsRoot,
                                                              LogindBrightness writer);

    std::optional<double> read() override;
    void write(double level) override;
    void writeAndWait(double level) override;
    // The kernel reports changes of a backlight on its actual_brightness and of an LED whose
    // hardware changes it by itself on brightness_hw_changed; an LED without that file gives
    // no report, and then neither does a level that includes it.
    std::unique_ptr<LevelWatch> watchChanges(std::function<void()> onChange) override;

    QString subsystem() const { return subsystem_; }
    // The devices, in the order they are read.
    QStringList devices() const;
    // The first device's raw value for a level.
    quint32 rawValue(double level) const;

private:
    struct Device {
        QString name;
        std::string levelPath;
        int max;
        QString reportFile; // empty: the kernel reports no change
    };
    SysfsLightLevel(QString subsystem, std::vector<Device> devices, LogindBrightness writer);
    static std::optional<Device> probe(const QString& dir, const QString& name,
                                       const QString& levelFile, const QString& reportFile);

    const QString subsystem_;
    const std::vector<Device> devices_;
    const LogindBrightness writer_;
};

} // namespace pulcro
