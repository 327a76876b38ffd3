/*
 * Reads a light level from sysfs and sets it through logind. The two factories list the candidate
 * devices of a class folder, and make() accepts the first one whose maximum is usable. After that,
 * read() turns the raw number into a fraction of that maximum, and the write methods turn a
 * fraction back into a raw number for the writer.
 */
#include "SysfsLightLevel.h"

#include <QDir>
#include <QFile>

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
    // Large enough for the digits of any long plus a newline, so one read takes the whole number.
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
    // Parsing stops at the first non-digit, so "120\n" gives 120. A minus sign is accepted here,
    // which is why negative values are refused below.
    const auto [rest, ec] = std::from_chars(p, end, value);
    if (ec != std::errc() || rest == p || value < 0)
        return std::nullopt;
    return value;
}

std::optional<long> readNumber(const QString& path) {
    return readNumber(QFile::encodeName(path).constData());
}

// Sort key for backlight interfaces, lowest first. An unknown or unreadable type ranks last but
// still leaves the device as a candidate.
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

} // namespace

SysfsLightLevel::SysfsLightLevel(QString subsystem, QString device, std::string levelPath, int max,
                                 LogindBrightness writer)
    : subsystem_(std::move(subsystem)), device_(std::move(device)),
      levelPath_(std::move(levelPath)), max_(max), writer_(std::move(writer)) {}

std::unique_ptr<SysfsLightLevel> SysfsLightLevel::make(const QString& subsystem,
                                                       const QString& device, const QString& dir,
                                                       const QString& levelFile,
                                                       LogindBrightness writer) {
    const auto max = readNumber(QDir(dir).filePath(QStringLiteral("max_brightness")));
    // read() divides by this maximum, so zero is refused; the upper bound keeps the cast to int
    // below exact.
    if (!max || *max <= 0 || *max > 0x7fffffff)
        return nullptr;
    const QString level = QDir(dir).filePath(levelFile);
    return std::unique_ptr<SysfsLightLevel>(
        new SysfsLightLevel(subsystem, device, QFile::encodeName(level).toStdString(),
                            static_cast<int>(*max), std::move(writer)));
}

std::unique_ptr<SysfsLightLevel> SysfsLightLevel::displayBrightness(const QString& sysfsRoot,
                                                                    LogindBrightness writer) {
    const QDir classDir(QDir(sysfsRoot).filePath(QStringLiteral("class/backlight")));
    QStringList names = classDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The list arrives sorted by name, and a stable sort keeps that order among devices of the
    // same type, so the choice is the same on every run.
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return typeRank(classDir.filePath(a)) < typeRank(classDir.filePath(b));
    });
    for (const QString& name : names) {
        const QString dir = classDir.filePath(name);
        // actual_brightness is what the hardware shows, which is what a brightness key changes.
        const QString levelFile =
            QFile::exists(QDir(dir).filePath(QStringLiteral("actual_brightness")))
                ? QStringLiteral("actual_brightness")
                : QStringLiteral("brightness");
        // The writer is copied for each attempt, because a device that fails here leaves it needed
        // for the next one.
        if (auto level = make(QStringLiteral("backlight"), name, dir, levelFile, writer))
            return level;
    }
    return nullptr;
}

std::unique_ptr<SysfsLightLevel> SysfsLightLevel::keyboardBacklight(const QString& sysfsRoot,
                                                                    LogindBrightness writer) {
    const QDir classDir(QDir(sysfsRoot).filePath(QStringLiteral("class/leds")));
    const QStringList names = classDir.entryList({QStringLiteral("*kbd_backlight*")},
                                                 QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        // A device without a usable maximum is skipped, not treated as the end of the search.
        if (auto level = make(QStringLiteral("leds"), name, classDir.filePath(name),
                              QStringLiteral("brightness"), writer))
            return level;
    }
    return nullptr;
}

std::optional<double> SysfsLightLevel::read() {
    // The file is opened afresh on each call, so changes made by other programs or by brightness
    // keys show up.
    const auto value = readNumber(levelPath_.c_str());
    if (!value)
        return std::nullopt;
    // A raw 300 with a maximum of 1200 gives 0.25; a reading above the maximum is reported as 1.0.
    return std::min(1.0, static_cast<double>(*value) / static_cast<double>(max_));
}

quint32 SysfsLightLevel::rawValue(double level) const {
    // Clamping comes before the unsigned cast, so a level below zero becomes 0 and not a huge
    // number. With a maximum of 255, a level of 0.5 gives 127.5, which rounds to 128.
    const double clamped = std::clamp(level, 0.0, 1.0);
    return static_cast<quint32>(std::lround(clamped * max_));
}

void SysfsLightLevel::write(double level) {
    writer_.set(subsystem_, device_, rawValue(level));
}

void SysfsLightLevel::writeAndWait(double level) {
    writer_.setAndWait(subsystem_, device_, rawValue(level));
}

} // namespace pulcro
