#pragma once

#include <QString>

namespace pulcro::vmtest {

// Settings of a user who has been through the introduction, so the main window is in front.
void writeIntroductionSeen(const QString& configHome);

} // namespace pulcro::vmtest
