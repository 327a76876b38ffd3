#pragma once

#include <QString>

namespace pulcro {

// One row of the menu-bar panel as it is shown, top to bottom. `state` carries what the row's
// control shows ("on"/"off" for a switch, the picker's label, the slider value) and the header's
// subtitle; it is empty for the other rows.
struct MenuRowEntry {
    enum class Kind { header, divider, lock, section, toggle, control, action, quit };

    Kind kind;
    QString title;
    QString symbol;
    bool enabled = true;
    QString state;

    bool operator==(const MenuRowEntry&) const = default;
};

const char* kindName(MenuRowEntry::Kind kind);

} // namespace pulcro
