#include "MenuRow.h"

namespace pulcro {

MenuRow::MenuRow(const MenuRowEntry& entry, QObject* parent)
    : QObject(parent), entry_(withoutRows(entry)) {
    for (const MenuRowEntry& child : entry.rows)
        rows_.append(new MenuRow(child, this));
}

void MenuRow::update(const MenuRowEntry& entry) {
    const auto count = std::min<qsizetype>(rows_.size(), qsizetype(entry.rows.size()));
    for (qsizetype i = 0; i < count; ++i)
        static_cast<MenuRow*>(rows_[i])->update(entry.rows[std::size_t(i)]);
    MenuRowEntry own = withoutRows(entry);
    if (own == entry_)
        return;
    entry_ = std::move(own);
    emit changed();
}

} // namespace pulcro
