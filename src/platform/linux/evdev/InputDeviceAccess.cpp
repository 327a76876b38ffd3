#include "InputDeviceAccess.h"

#include <QDir>

#include <unistd.h>

namespace pulcro {

bool InputDeviceAccess::direct(const QString& devDir) {
    const QStringList nodes =
        QDir(devDir).entryList({QStringLiteral("event*")}, QDir::System | QDir::Files);
    for (const QString& node : nodes) {
        // access() answers for the real user, which is who runs the guard directly.
        if (::access(QDir(devDir).filePath(node).toLocal8Bit().constData(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

} // namespace pulcro
