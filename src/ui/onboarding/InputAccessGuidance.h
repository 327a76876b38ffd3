#pragma once

#include "platform/InputAccess.h"

#include <QString>

namespace pulcro {

// What the permission page tells the user about the way this session's lock takes the input:
// what happens, and what to do next. Texts in the language installed, bold as Qt styled text.
struct InputAccessGuidance {
    QString title;
    QString explanation;  // what this way means for the user
    QString grantedLabel; // beside the check mark, when a lock can take the input
    QString actionLabel;  // the button that opens the guide, when it cannot
    QString instruction;  // the next step under that button

    static InputAccessGuidance forRoute(InputAccessRoute route);
};

} // namespace pulcro
