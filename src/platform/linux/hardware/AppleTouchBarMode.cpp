#include "AppleTouchBarMode.h"

#include <QDir>
#include <QFileInfo>

namespace pulcro {

namespace {
constexpr int kFunctionKeys = 1;
}

std::unique_ptr<AppleTouchBarMode> AppleTouchBarMode::create(const QString& sysfsRoot) {
    // The driver's folder holds a link to each device it is bound to, beside its own files.
    const QDir driver(QDir(sysfsRoot).filePath(QStringLiteral("bus/hid/drivers/hid-appletb-kbd")));
    QStringList files;
    for (const QString& device : driver.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString file = driver.path() + QLatin1Char('/') + device + QStringLiteral("/mode");
        if (QFileInfo::exists(file))
            files << file;
    }
    if (files.isEmpty())
        return nullptr;
    return std::unique_ptr<AppleTouchBarMode>(new AppleTouchBarMode(files));
}

bool AppleTouchBarMode::sendsFunctionKeys(int value) const {
    return value == kFunctionKeys;
}

int AppleTouchBarMode::functionKeysValue() const {
    return kFunctionKeys;
}

} // namespace pulcro
