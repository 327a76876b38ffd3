#include "MenuRowEntry.h"

namespace pulcro {

const char* kindName(MenuRowEntry::Kind kind) {
    switch (kind) {
    case MenuRowEntry::Kind::header:
        return "header";
    case MenuRowEntry::Kind::divider:
        return "divider";
    case MenuRowEntry::Kind::lock:
        return "lock";
    case MenuRowEntry::Kind::section:
        return "section";
    case MenuRowEntry::Kind::group:
        return "group";
    case MenuRowEntry::Kind::toggle:
        return "toggle";
    case MenuRowEntry::Kind::control:
        return "control";
    case MenuRowEntry::Kind::action:
        return "action";
    case MenuRowEntry::Kind::quit:
        return "quit";
    }
    return "";
}

MenuRowEntry withoutRows(const MenuRowEntry& entry) {
    MenuRowEntry out = entry;
    out.rows.clear();
    return out;
}

} // namespace pulcro
