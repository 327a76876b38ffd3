/*
 * Turns a keyboard layout and its legends into rows of key items, and keeps each item's rectangle
 * and look in step with the model's settings. A new layout or new legends replace all the items; a
 * new width or metrics only move them, and a change to the key sets, style, green or opacity only
 * restyles the keys. The settings live in the model rather than in the items, so freshly built
 * items pick up the current ones.
 */
#include "VirtualKeyboardModel.h"

namespace pulcro {

VirtualKeyboardModel::VirtualKeyboardModel(const KeyboardLayout& layout, QObject* parent)
    : QObject(parent), layoutRows_(layout.rows()), green_(52, 199, 89) {
    build();
}

void VirtualKeyboardModel::setLayout(const KeyboardLayout& layout) {
    layoutRows_ = layout.rows();
    rebuild();
}

void VirtualKeyboardModel::setLegends(const KeyLegends& legends) {
    if (legends == legends_)
        return;
    legends_ = legends;
    rebuild();
}

// The old items outlive the signal: deleteLater leaves them valid while directly connected
// listeners of itemsChanged drop their pointers and fetch the new items. By then the new ones are
// already placed and styled.
void VirtualKeyboardModel::rebuild() {
    const std::vector<VirtualKeyItem*> old = items_;
    rows_.clear();
    items_.clear();
    build();
    emit itemsChanged();
    for (VirtualKeyItem* i : old)
        i->deleteLater();
}

void VirtualKeyboardModel::build() {
    // Legends are applied to the layout's own rows, which stay unchanged, so a later set of
    // legends doesn't build on an earlier one.
    for (const KeyboardRow& row : legends_.appliedTo(layoutRows_)) {
        std::vector<VirtualKeyItem*> items;
        for (const RowItem& item : row) {
            auto* vi = new VirtualKeyItem(item, this);
            items.push_back(vi);
            items_.push_back(vi);
        }
        rows_.push_back(std::move(items));
    }
    relayout();
    restyle();
}

QList<QObject*> VirtualKeyboardModel::items() const {
    QList<QObject*> out;
    out.reserve(qsizetype(items_.size()));
    for (VirtualKeyItem* i : items_)
        out.append(i);
    return out;
}

// Returns the first match in row order, or null when no key has the code. Items that aren't keys
// are passed over before their code is compared.
VirtualKeyItem* VirtualKeyboardModel::itemForKey(KeyCode code) const {
    for (VirtualKeyItem* i : items_) {
        if (i->isKey() && i->keyCode() == code)
            return i;
    }
    return nullptr;
}

double VirtualKeyboardModel::height() const {
    return keyboard_geometry::height(int(rows_.size()), metrics_);
}

void VirtualKeyboardModel::setWidth(double width) {
    if (width == width_)
        return;
    width_ = width;
    relayout();
    emit geometryChanged();
}

void VirtualKeyboardModel::setMetrics(const KeyboardMetrics& metrics) {
    metrics_ = metrics;
    relayout();
    emit geometryChanged();
}

// Emits nothing itself, so callers announce the change once every item is placed.
void VirtualKeyboardModel::relayout() {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const auto& row = rows_[r];
        std::vector<double> units;
        units.reserve(row.size());
        for (VirtualKeyItem* i : row)
            units.push_back(i->units());
        const std::vector<double> widths =
            keyboard_geometry::itemWidths(units, width_, metrics_.keySpacing);
        const double top = keyboard_geometry::rowTop(int(r), metrics_);
        const double h = keyboard_geometry::rowHeight(int(r), metrics_);
        double x = 0;
        for (std::size_t k = 0; k < row.size(); ++k) {
            row[k]->setGeometry(x, top, widths[k], h);
            // With widths 10 and 20 and a spacing of 2, items start at 0, 12 and 34.
            x += widths[k] + metrics_.keySpacing;
        }
    }
    // A tall key's lower part is the last key of the row above reaching down.
    for (std::size_t r = 1; r < rows_.size(); ++r) {
        for (VirtualKeyItem* part : rows_[r]) {
            if (!part->isLowerPart())
                continue;
            // Searches from the row's right end, passing over items that aren't keys. This needs a
            // second pass, because the part's own rectangle is set after the row above is placed.
            for (auto it = rows_[r - 1].rbegin(); it != rows_[r - 1].rend(); ++it) {
                if ((*it)->isKey()) {
                    (*it)->setLowerPart(
                        QRectF(part->x(), part->y(), part->width(), part->height()));
                    break;
                }
            }
        }
    }
}

void VirtualKeyboardModel::restyle() {
    for (VirtualKeyItem* i : items_) {
        if (!i->isKey())
            continue;
        const auto code = KeyCode(i->keyCode());
        i->setState(cleaned_.contains(code), hardwareOnly_.contains(code), style_, green_,
                    hardwareOnlyOpacity_);
    }
}

void VirtualKeyboardModel::setCleanedKeys(const KeyCodeSet& keys) {
    if (keys == cleaned_)
        return;
    cleaned_ = keys;
    restyle();
}

void VirtualKeyboardModel::setHardwareOnlyKeys(const KeyCodeSet& keys) {
    if (keys == hardwareOnly_)
        return;
    hardwareOnly_ = keys;
    restyle();
}

void VirtualKeyboardModel::setHardwareOnlyOpacity(double opacity) {
    if (opacity == hardwareOnlyOpacity_)
        return;
    hardwareOnlyOpacity_ = opacity;
    restyle();
}

void VirtualKeyboardModel::setKeyboardStyle(MacKeyboardStyle style) {
    if (style == style_)
        return;
    style_ = style;
    restyle();
}

void VirtualKeyboardModel::setGreen(const QColor& green) {
    if (green == green_)
        return;
    green_ = green;
    restyle();
}

} // namespace pulcro
