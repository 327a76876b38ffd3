/*
 * Turns sysfs brightness files into a level from 0 to 1 and back. The two factories list a class
 * folder, probe its entries for a usable maximum and keep the names, paths and maxima, which later
 * calls use without looking at the folder again. Reads open the level file directly, writes go out
 * as raw numbers through the writer given at creation, and changes come from a separate watch on
 * the report files. A factory returns nullptr rather than an object without devices.
 */
#include "SysfsLightLevel.h"

#include "SysfsChangeWatch.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace pulcro {

namespace {

// A small non-negative integer file, read without allocating.
std::optional<long> readNumber(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buf[32];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    const char* end = buf + n;
    const char* p = buf;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    long value = 0;
    // from_chars skips no white space, hence the loop above, and stops at the first character that
    // is not a digit, so the newline at the end does no harm: "255\n" gives 255. Text without a
    // leading number, a number too large for long and a negative one all give none.
    const auto [rest, ec] = std::from_chars(p, end, value);
    if (ec != std::errc() || rest == p || value < 0)
        return std::nullopt;
    return value;
}

std::optional<long> readNumber(const QString& path) {
    return readNumber(QFile::encodeName(path).constData());
}

// A device's folder in its class folder. Not QDir::filePath: a name that starts with ':' (as
// ":white:kbd_backlight" does) would count as one of Qt's resource paths and be kept alone.
QString deviceDir(const QDir& classDir, const QString& name) {
    return classDir.path() + QLatin1Char('/') + name;
}

// Lower ranks are tried first. A missing or unknown type ranks last but does not rule the device
// out.
int typeRank(const QString& dir) {
    QFile f(QDir(dir).filePath(QStringLiteral("type")));
    if (!f.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray type = f.readAll().trimmed();
    if (type == "firmware")
        return 0;
    if (type == "platform")
        return 1;
    if (type == "raw")
        return 2;
    return 3;
}

// Clamping comes before scaling, so the result stays within 0..max. Halves round away from zero:
// 0.5 of 255 is 127.5 and gives 128, while a level of 1.7 gives 255.
quint32 scaled(double level, int max) {
    return static_cast<quint32>(std::lround(std::clamp(level, 0.0, 1.0) * max));
}

} // namespace

SysfsLightLevel::SysfsLightLevel(QString subsystem, std::vector<Device> devices,
                                 LogindBrightness writer)
    : subsystem_(std::move(subsystem)), devices_(std::move(devices)), writer_(std::move(writer)) {}

std::optional<SysfsLightLevel::Device> SysfsLightLevel::probe(const QString& dir,
                                                              const QString& name,
                                                              const QString& levelFile,
                                                              const QString& reportFile) {
    const QDir folder(dir);
    const auto max = readNumber(folder.filePath(QStringLiteral("max_brightness")));
    // Zero is refused because read() divides by the maximum; the upper bound is what fits the int
    // in Device.
    if (!max || *max <= 0 || *max > 0x7fffffff)
        return std::nullopt;
    const QString report = folder.filePath(reportFile);
    // The level path is stored already encoded, so that read() can open it without converting a
    // QString. The report path stays empty when the file does not exist, which watchChanges()
    // takes as having no reports.
    return Device{name, QFile::encodeName(folder.filePath(levelFile)).toStdString(),
                  static_cast<int>(*max), QFile::exists(report) ? report : QString()};
}

std::unique_ptr<SysfsLightLevel> SysfsLightLevel::displayBrightness(const QString& sysfsRoot,
                                                                    LogindBrightness writer) {
    const QDir classDir(QDir(sysfsRoot).filePath(QStringLiteral("class/backlight")));
    QStringList names = classDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The names arrive sorted, and a stable sort keeps that order within a rank: a (raw), b
    // (firmware), c (firmware) becomes b, c, a.
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return typeRank(deviceDir(classDir, a)) < typeRank(deviceDir(classDir, b));
    });
    const QString actual = QStringLiteral("actual_brightness");
    for (const QString& name : names) {
        const QString dir = deviceDir(classDir, name);
        // actual_brightness is what the hardware shows, which is what a brightness key changes;
        // the kernel reports each change on it.
        const QString levelFile =
            QFile::exists(QDir(dir).filePath(actual)) ? actual : QStringLiteral("brightness");
        // The first device that passes the probe is taken, so one with an unusable maximum gives
        // way to the next in rank. The writer is moved only on the path that returns, so no later
        // turn of the loop finds it emptied.
        if (auto d = probe(dir, name, levelFile, actual))
            return std::unique_ptr<SysfsLightLevel>(
                new SysfsLightLevel(QStringLiteral("backlight"), {*d}, std::move(writer)));
    }
    return nullptr;
}

std::unique_ptr<SysfsLightLevel> SysfsLightLevel::keyboardBacklight(const QString& sysfsRoot,
                                                                    LogindBrightness writer) {
    const QDir classDir(QDir(sysfsRoot).filePath(QStringLiteral("class/leds")));
    // A second LED of a name already taken is registered with "_<n>" appended.
    static const QRegularExpression keyboard(QStringLiteral("kbd_backlight(_[0-9]+)?$"));
    std::vector<Device> devices;
    for (const QString& name : classDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // The pattern is tied to the end of the name only: "x::kbd_backlight" and
        // "x::kbd_backlight_1" match, "x::kbd_backlight_b" does not.
        if (!keyboard.match(name).hasMatch())
            continue;
        // An LED without brightness_hw_changed is still kept; it can be read and written, just not
        // watched.
        if (auto d = probe(deviceDir(classDir, name), name, QStringLiteral("brightness"),
                           QStringLiteral("brightness_hw_changed")))
            devices.push_back(*d);
    }
    if (devices.empty())
        return nullptr;
    return std::unique_ptr<SysfsLightLevel>(
        new SysfsLightLevel(QStringLiteral("leds"), std::move(devices), std::move(writer)));
}

QStringList SysfsLightLevel::devices() const {
    QStringList names;
    for (const Device& d : devices_)
        names << d.name;
    return names;
}

std::optional<double> SysfsLightLevel::read() {
    for (const Device& d : devices_) {
        // A raw value of 0 is a valid reading and ends the search; only a failed read moves on to
        // the next device. With a maximum of 255, 51 gives 0.2, and a value above the maximum is
        // held at 1.0.
        if (const auto value = readNumber(d.levelPath.c_str()))
            return std::min(1.0, static_cast<double>(*value) / static_cast<double>(d.max));
    }
    return std::nullopt;
}

quint32 SysfsLightLevel::rawValue(double level) const {
    // front() needs at least one device, which both factories ensure.
    return scaled(level, devices_.front().max);
}

void SysfsLightLevel::write(double level) {
    // Each device is scaled by its own maximum: 0.5 sends 128 to one with 255 and 50 to one with
    // 100.
    for (const Device& d : devices_)
        writer_.set(subsystem_, d.name, scaled(level, d.max));
}

void SysfsLightLevel::writeAndWait(double level) {
    // The devices are waited for one after the other, so the longest possible wait grows with
    // their number.
    for (const Device& d : devices_)
        writer_.setAndWait(subsystem_, d.name, scaled(level, d.max));
}

std::unique_ptr<LevelWatch> SysfsLightLevel::watchChanges(std::function<void()> onChange) {
    QStringList files;
    for (const Device& d : devices_) {
        // One device without reports gives up the whole watch, since a watch on the others would
        // miss its changes.
        if (d.reportFile.isEmpty())
            return nullptr;
        files << d.reportFile;
    }
    return SysfsChangeWatch::create(files, std::move(onChange));
}

} // namespace pulcro
