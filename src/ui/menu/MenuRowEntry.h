#pragma once

#include <QColor>
#include <QString>
#include <QVariantList>

#include <vector>

namespace pulcro {

// One row of the menu-bar panel, top to bottom. `state` carries what the row's control shows
// ("on"/"off" for a switch, "open"/"closed" for a section, the picker's label, the slider value)
// and the header's subtitle; it is empty for the other rows.
//
// The panel's composition holds every row that can appear, each with whether it is shown now;
// a section and the action group hold their rows in `rows`. The view draws this composition, so
// the rows keep their identity (and their animations) while they come and go.
struct MenuRowEntry {
    // `group` holds the action rows between two dividers; it is not itself a row.
    enum class Kind { header, divider, lock, section, group, toggle, control, action, quit };

    Kind kind{Kind::divider};
    QString title{};
    QString symbol{};
    bool enabled = true;
    QString state{};

    // How the view finds the row (its object name), and whether it is shown now.
    QString id{};
    bool shown = true;
    // A switch's value, a section's open state.
    bool on = false;
    QColor tint{};
    // A control row's control: "picker" (with its choices and selection) or "slider" (its value).
    QString control{};
    QString controlId{};
    QVariantList choices{};
    int currentIndex = -1;
    double value = 0;
    std::vector<MenuRowEntry> rows{};

    bool operator==(const MenuRowEntry&) const = default;
};

const char* kindName(MenuRowEntry::Kind kind);
// The row itself, without the rows it holds.
MenuRowEntry withoutRows(const MenuRowEntry& entry);

} // namespace pulcro
