#pragma once

#include <QString>
#include <QStringList>

namespace pulcro {

// Whether this user may already read and grab the keyboards without asking anyone (root, or a
// member of the group that owns the event nodes): the guard then runs without pkexec. Any other
// node being open to the user (udev's uaccess gives the seat's user joysticks) says nothing:
// the guard would hold no keyboard.
class InputDeviceAccess {
public:
    // The event nodes udev calls keyboards (ID_INPUT_KEYBOARD) on this machine.
    static QStringList keyboardNodes();
    // True when there is a keyboard and this process may open every one of them for reading
    // and writing.
    static bool direct(const QStringList& keyboards = keyboardNodes());
};

} // namespace pulcro
