#pragma once

#include <QString>

namespace pulcro {

// Whether this user may already read and grab the input devices without asking anyone (root, or
// a member of the group that owns the event nodes): the guard then runs without pkexec.
class InputDeviceAccess {
public:
    // True when an event node under devDir exists and this process may open it for reading and
    // writing.
    static bool direct(const QString& devDir = QStringLiteral("/dev/input"));
};

} // namespace pulcro
