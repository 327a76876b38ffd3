/*
 * Builds the candidate fnmode paths and hands them to SysfsTopRowMode with the values that count
 * as function keys.
 */
#include "HidAppleFnKeyMode.h"

#include <QDir>

namespace pulcro {

namespace {
constexpr int kNoTranslation = 0;
constexpr int kFunctionFirst = 2;
constexpr int kFunctionKeysOnly = 4;
} // namespace

std::unique_ptr<SysfsTopRowMode> hidAppleFnKeyMode(const QString& sysfsRoot) {
    QStringList files;
    for (const char* module : {"hid_apple", "applespi"})
        files << QDir(sysfsRoot).filePath(
            QStringLiteral("module/%1/parameters/fnmode").arg(QLatin1String(module)));
    // Modes 0, 2 and 4 all count as sending function keys; 2 is also the value to write.
    return SysfsTopRowMode::create(
        files, {.functionKeys = {kNoTranslation, kFunctionFirst, kFunctionKeysOnly},
                .functionKeysFirst = kFunctionFirst});
}

} // namespace pulcro
