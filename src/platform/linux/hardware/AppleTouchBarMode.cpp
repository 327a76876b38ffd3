#include "AppleTouchBarMode.h"

#include <QDir>

namespace pulcro {

namespace {
constexpr int kFunctionKeys = 1;
}

std::unique_ptr<SysfsTopRowMode> appleTouchBarMode(const QString& sysfsRoot) {
    // The driver's folder holds a link to each device it is bound to, beside its own files.
    const QDir driver(QDir(sysfsRoot).filePath(QStringLiteral("bus/hid/drivers/hid-appletb-kbd")));
    QStringList files;
    for (const QString& device : driver.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        files << driver.path() + QLatin1Char('/') + device + QStringLiteral("/mode");
    return SysfsTopRowMode::create(
        files, {.functionKeys = {kFunctionKeys}, .functionKeysFirst = kFunctionKeys});
}

} // namespace pulcro
