/*
 * Treats the hid_apple fnmode parameter as a two-way choice: function keys first or media keys
 * first. A read that finds 1 or 3 also remembers that number, and a later write of false puts it
 * back, so mode 3 survives only if it was read before being overwritten. Failures are silent: an
 * unreadable mode counts as media first, and a failed write is not reported.
 */
#include "HidAppleFnKeyMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace pulcro {

namespace {
constexpr int kNoTranslation = 0;
constexpr int kMediaFirst = 1;
constexpr int kFunctionFirst = 2;
constexpr int kDriverChoice = 3;

std::optional<int> readMode(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const int mode = f.read(16).trimmed().toInt(&ok);
    // "2\n" gives 2; an empty file, other text or a number outside 0..3 counts as unreadable.
    if (!ok || mode < kNoTranslation || mode > kDriverChoice)
        return std::nullopt;
    return mode;
}
} // namespace

HidAppleFnKeyMode::HidAppleFnKeyMode(QString sysfsRoot)
    : path_(QDir(sysfsRoot).filePath(QStringLiteral("module/hid_apple/parameters/fnmode"))) {}

std::unique_ptr<HidAppleFnKeyMode> HidAppleFnKeyMode::create(const QString& sysfsRoot) {
    auto mode = std::make_unique<HidAppleFnKeyMode>(sysfsRoot);
    if (!QFileInfo::exists(mode->path_))
        return nullptr;
    return mode;
}

bool HidAppleFnKeyMode::readFunctionKeysFirst() {
    const auto mode = readMode(path_);
    if (!mode)
        return false;
    // Modes 0 and 2 leave the remembered number alone: read 3, write true (2), read 2, write false
    // still writes 3.
    if (*mode == kMediaFirst || *mode == kDriverChoice) {
        mediaFirstMode_ = *mode;
        return false;
    }
    return true;
}

void HidAppleFnKeyMode::writeFunctionKeysFirst(bool functionKeysFirst) {
    // The parameter file is root's unless the system granted this user write access; then the
    // open fails and nothing is written.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return;
    const QByteArray value =
        QByteArray::number(functionKeysFirst ? kFunctionFirst : mediaFirstMode_) + '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, value.constData(), value.size());
    ::close(fd);
}

} // namespace pulcro
