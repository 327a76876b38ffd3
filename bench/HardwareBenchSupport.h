#pragma once

// Pieces shared by the restore benchmarks: a sysfs tree with a display backlight and a keyboard
// backlight LED, and a platform whose timers and light levels are the real Linux ones while the
// input tap and the rest are simulated (so a lock can be taken without a display).
#include "platform/linux/QtTimers.h"
#include "platform/linux/hardware/LogindBrightness.h"
#include "platform/linux/hardware/SysfsLightLevel.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace pulcro::bench {

class SysfsTree {
public:
    SysfsTree() {
        add("backlight", "intel_backlight",
            {{"type", "raw"},
             {"max_brightness", "19393"},
             {"brightness", "13575"},
             {"actual_brightness", "13575"}});
        add("leds", "smc::kbd_backlight", {{"max_brightness", "255"}, {"brightness", "115"}});
    }
    QString root() const { return dir_.path(); }

private:
    void add(const QString& subsystem, const QString& device,
             std::initializer_list<std::pair<const char*, const char*>> files) {
        const QString path = dir_.filePath("devices/" + device);
        QDir().mkpath(path);
        QDir().mkpath(dir_.filePath("class/" + subsystem));
        QFile::link(path, dir_.filePath("class/" + subsystem + "/" + device));
        for (const auto& [name, value] : files) {
            QFile f(path + "/" + name);
            if (!f.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot build the sysfs tree");
            f.write(value);
        }
    }
    QTemporaryDir dir_;
};

// Reads and writes counted, so a run can report how many restores it made.
class CountingLevel final : public LightLevel {
public:
    explicit CountingLevel(std::unique_ptr<LightLevel> real) : real_(std::move(real)) {}
    std::optional<double> read() override {
        reads.fetch_add(1, std::memory_order_relaxed);
        return real_->read();
    }
    void write(double level) override {
        writes.fetch_add(1, std::memory_order_relaxed);
        real_->write(level);
    }
    std::atomic<long> reads{0};
    std::atomic<long> writes{0};

private:
    std::unique_ptr<LightLevel> real_;
};

struct BenchPlatform {
    explicit BenchPlatform(const QString& sysfsRoot)
        : brightness(SysfsLightLevel::displayBrightness(sysfsRoot, LogindBrightness(kNoBus))),
          backlight(SysfsLightLevel::keyboardBacklight(sysfsRoot, LogindBrightness(kNoBus))) {
        sim.brightnessOverride = &brightness;
        sim.backlightOverride = &backlight;
        sim.timersOverride = &qtTimers;
    }

    // Idle restores write nothing; a write would go nowhere.
    static inline const QString kNoBus = QStringLiteral("unix:path=/nonexistent/pulcro-bench");
    QtTimers qtTimers;
    CountingLevel brightness;
    CountingLevel backlight;
    SimulatedPlatform sim; // the engine's platform, with the levels and timers above
};

} // namespace pulcro::bench
