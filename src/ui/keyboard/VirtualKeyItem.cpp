/*
 * Turns a row item into the fixed facts of a key or gap, then keeps its geometry and look up to
 * date. The look is derived from the last state given and the current height, so setGeometry runs
 * setState again when the height changes. Both setters stay silent when nothing they were given
 * differs.
 */
#include "VirtualKeyItem.h"

namespace pulcro {

namespace {
// These strings are what the keyboard item compares when it builds a legend; a kind it does not
// know gets none.
QString kindName(KeyDisplay::Kind kind) {
    switch (kind) {
    case KeyDisplay::Kind::letter:
        return QStringLiteral("letter");
    case KeyDisplay::Kind::text:
        return QStringLiteral("text");
    case KeyDisplay::Kind::textWithSecondary:
        return QStringLiteral("textWithSecondary");
    case KeyDisplay::Kind::symbol:
        return QStringLiteral("symbol");
    case KeyDisplay::Kind::empty:
        break;
    }
    return QStringLiteral("empty");
}
} // namespace

// A gap gets key code -1 and kind "empty" and is never a modifier.
VirtualKeyItem::VirtualKeyItem(const RowItem& item, QObject* parent)
    : QObject(parent), isKey_(item.isKey()), isLowerPart_(item.isLowerPart()),
      keyCode_(item.isKey() ? item.key.keyCode : -1),
      displayKind_(item.isKey() ? kindName(item.key.display.kind) : QStringLiteral("empty")),
      primary_(QString::fromStdString(item.key.display.primary)),
      secondary_(QString::fromStdString(item.key.display.secondary)),
      isModifier_(item.isKey() && item.key.isModifier), units_(item.units()) {}

void VirtualKeyItem::setGeometry(double x, double y, double width, double height) {
    if (x == x_ && y == y_ && width == width_ && height == height_)
        return;
    // Taken before height_ is overwritten, or the comparison would always find them equal.
    const bool heightChanged = height != height_;
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    emit geometryChanged();
    // Every argument passed here equals the stored one, so setState would return early unless
    // hasLook_ were cleared. Before the first setState there is no look to renew.
    if (heightChanged && hasLook_) {
        hasLook_ = false; // legend sizes and the badge follow the height
        setState(cleaned_, hardwareOnly_, style_, green_, hardwareOpacity_);
    }
}

void VirtualKeyItem::setState(bool cleaned, bool hardwareOnly, MacKeyboardStyle style,
                              const QColor& green, double hardwareOpacity) {
    if (hasLook_ && cleaned == cleaned_ && hardwareOnly == hardwareOnly_ && style == style_ &&
        green == green_ && hardwareOpacity == hardwareOpacity_)
        return;
    hardwareOpacity_ = hardwareOpacity;
    cleaned_ = cleaned;
    hardwareOnly_ = hardwareOnly;
    style_ = style;
    green_ = green;
    look_ = VirtualKeyLook::of(style, cleaned, hardwareOnly, isModifier_, height_, green,
                               hardwareOpacity);
    hasLook_ = true;
    emit lookChanged();
}

} // namespace pulcro
