#include "HidAppleFnKeyMode.h"

#include <QDir>
#include <QFileInfo>

namespace pulcro {

namespace {
constexpr int kNoTranslation = 0;
constexpr int kFunctionFirst = 2;
constexpr int kFunctionKeysOnly = 4;
constexpr const char* kModules[] = {"hid_apple", "applespi"};
} // namespace

std::unique_ptr<HidAppleFnKeyMode> HidAppleFnKeyMode::create(const QString& sysfsRoot) {
    QStringList files;
    for (const char* module : kModules) {
        const QString file = QDir(sysfsRoot).filePath(
            QStringLiteral("module/%1/parameters/fnmode").arg(QLatin1String(module)));
        if (QFileInfo::exists(file))
            files << file;
    }
    if (files.isEmpty())
        return nullptr;
    return std::unique_ptr<HidAppleFnKeyMode>(new HidAppleFnKeyMode(files));
}

bool HidAppleFnKeyMode::sendsFunctionKeys(int value) const {
    return value == kNoTranslation || value == kFunctionFirst || value == kFunctionKeysOnly;
}

int HidAppleFnKeyMode::functionKeysValue() const {
    return kFunctionFirst;
}

} // namespace pulcro
