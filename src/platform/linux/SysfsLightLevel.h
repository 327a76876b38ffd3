#pragma once

#include "LogindBrightness.h"
#include "platform/LightLevel.h"

#include <QString>

#include <memory>
#include <string>

namespace pulcro {

// A light level read from its sysfs device (brightness over max_brightness) and set through
// logind. Immutable after creation, so read and write are safe from any thread.
class SysfsLightLevel final : public LightLevel {
public:
    // The display backlight under sysfsRoot/class/backlight, preferring firmware over platform
    // over raw interfaces; nullptr when there is none.
    static std::unique_ptr<SysfsLightLevel> displayBrightness(const QString& sysfsRoot,
                                                              LogindBrightness writer);
    // The keyboard backlight LED under sysfsRoot/class/leds (a name containing
    // "kbd_backlight"); nullptr when there is none.
    static std::unique_ptr<SysfsLightLevel> keyboardBacklight(const QString& sysfsRoot,
                                                              LogindBrightness writer);
    quint32 rawValue(double level) const;

    std::optional<double> read() override;
    void write(double level) override;
    void writeAndWait(double level) override;

    QString subsystem() const { return subsystem_; }
    QString device() const { return device_; }
    int maxBrightness() const { return max_; }

private:
    SysfsLightLevel(QString subsystem, QString device, std::string levelPath, int max,
                    LogindBrightness writer);
    static std::unique_ptr<SysfsLightLevel> make(const QString& subsystem, const QString& device,
                                                 const QString& dir, const QString& levelFile,
                                                 LogindBrightness writer);

    const QString subsystem_;
    const QString device_;
    const std::string levelPath_;
    const int max_;
    const LogindBrightness writer_;
};

} // namespace pulcro
