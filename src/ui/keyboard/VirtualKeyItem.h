/*
 * Holds what one key or gap shows and where, as properties for QML and as plain getters for the
 * item that paints the keyboard. What comes from the row item is fixed at construction, while
 * geometry and look change through setGeometry and setState, each with its own signal. Most look
 * properties are read straight out of one VirtualKeyLook, which setState replaces as a whole, so
 * they change together. A first setState is needed before the colours mean anything.
 */
#pragma once

#include "VirtualKeyLook.h"
#include "model/RowItem.h"

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QString>

namespace pulcro {

// One item of the drawn keyboard (a key or a gap): where it sits, what it shows and how it looks
// in its current state. Owned by VirtualKeyboardModel, which sets everything.
class VirtualKeyItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isKey READ isKey CONSTANT)
    Q_PROPERTY(int keyCode READ keyCode CONSTANT)
    // "letter", "text", "textWithSecondary", "symbol" or "empty".
    Q_PROPERTY(QString displayKind READ displayKind CONSTANT)
    Q_PROPERTY(QString primary READ primary CONSTANT)
    Q_PROPERTY(QString secondary READ secondary CONSTANT)
    Q_PROPERTY(bool isModifier READ isModifier CONSTANT)
    Q_PROPERTY(double x READ x NOTIFY geometryChanged)
    Q_PROPERTY(double y READ y NOTIFY geometryChanged)
    Q_PROPERTY(double width READ width NOTIFY geometryChanged)
    Q_PROPERTY(double height READ height NOTIFY geometryChanged)
    Q_PROPERTY(bool isCleaned READ isCleaned NOTIFY lookChanged)
    Q_PROPERTY(bool isHardwareOnly READ isHardwareOnly NOTIFY lookChanged)
    Q_PROPERTY(QColor faceColor READ faceColor NOTIFY lookChanged)
    Q_PROPERTY(QColor legendColor READ legendColor NOTIFY lookChanged)
    Q_PROPERTY(QColor secondaryLegendColor READ secondaryLegendColor NOTIFY lookChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY lookChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY lookChanged)
    Q_PROPERTY(double shadowRadius READ shadowRadius NOTIFY lookChanged)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY NOTIFY lookChanged)
    Q_PROPERTY(double keyOpacity READ keyOpacity NOTIFY lookChanged)
    Q_PROPERTY(bool showsBadge READ showsBadge NOTIFY lookChanged)
    Q_PROPERTY(QColor badgeColor READ badgeColor NOTIFY lookChanged)
    Q_PROPERTY(double letterSize READ letterSize NOTIFY lookChanged)
    Q_PROPERTY(double textSize READ textSize NOTIFY lookChanged)
    Q_PROPERTY(double symbolSize READ symbolSize NOTIFY lookChanged)
    Q_PROPERTY(double secondarySize READ secondarySize NOTIFY lookChanged)
    Q_PROPERTY(double primarySize READ primarySize NOTIFY lookChanged)
    Q_PROPERTY(double textOpacity READ textOpacity CONSTANT)
    Q_PROPERTY(double symbolOpacity READ symbolOpacity CONSTANT)

public:
    // Copies what it needs out of `item`, and leaves the geometry at zero and the look unset.
    VirtualKeyItem(const RowItem& item, QObject* parent = nullptr);

    bool isKey() const { return isKey_; }
    // -1 for a gap.
    int keyCode() const { return keyCode_; }
    QString displayKind() const { return displayKind_; }
    QString primary() const { return primary_; }
    QString secondary() const { return secondary_; }
    bool isModifier() const { return isModifier_; }
    double units() const { return units_; }
    double x() const { return x_; }
    double y() const { return y_; }
    double width() const { return width_; }
    double height() const { return height_; }
    bool isCleaned() const { return cleaned_; }
    // Stays true on a cleaned key, although its look is then that of any cleaned key: solid, at
    // full opacity and without the badge.
    bool isHardwareOnly() const { return hardwareOnly_; }
    // Refers to the item's own look, which the next setState overwrites. A blend from the old look
    // needs a copy, as the keyboard item keeps.
    const VirtualKeyLook& look() const { return look_; }
    QColor faceColor() const { return look_.face; }
    QColor legendColor() const { return look_.legend; }
    QColor secondaryLegendColor() const { return look_.secondaryLegend; }
    QColor borderColor() const { return look_.border; }
    QColor shadowColor() const { return look_.shadow; }
    double shadowRadius() const { return look_.shadowRadius; }
    double shadowOffsetY() const { return look_.shadowOffsetY; }
    double keyOpacity() const { return look_.opacity; }
    // Needs a hardware-only key that is not cleaned and is at least 24 high, so a change of height
    // alone can turn it on or off.
    bool showsBadge() const { return look_.showsBadge; }
    QColor badgeColor() const { return look_.badge; }
    // This and the four sizes below scale with the height and stop at 7: on a key 28 high a letter
    // is 28 / 40 * 13 = 9.1, while text would be 6.3 and becomes 7.
    double letterSize() const { return look_.letterSize; }
    double textSize() const { return look_.textSize; }
    double symbolSize() const { return look_.symbolSize; }
    double secondarySize() const { return look_.secondarySize; }
    double primarySize() const { return look_.primarySize; }
    double textOpacity() const { return look_.textOpacity; }
    double symbolOpacity() const { return look_.symbolOpacity; }

    void setGeometry(double x, double y, double width, double height);
    bool isLowerPart() const { return isLowerPart_; }
    // For a tall key: where its lower part sits in the row below; empty otherwise.
    QRectF lowerPart() const { return lowerPart_; }
    // Emits nothing, unlike setGeometry. The keyboard item reads the part when it paints the key,
    // and unites it with the key's rectangle to find the area to repaint.
    void setLowerPart(const QRectF& part) { lowerPart_ = part; }
    // Recomputes the look (a hardware-only key at `hardwareOpacity`); notifies only when
    // something changed.
    void setState(bool cleaned, bool hardwareOnly, MacKeyboardStyle style, const QColor& green,
                  double hardwareOpacity = VirtualKeyLook::kHardwareOnlyOpacity);

signals:
    // On a change of height this comes before lookChanged, so a slot connected to it still sees
    // the legend sizes of the old height.
    void geometryChanged();
    // Tells that an input of the look changed, not that a colour did: a new green changes only the
    // shadow of a cleaned key. The keyboard item compares the looks itself before it starts a
    // blend.
    void lookChanged();

private:
    bool isKey_;
    bool isLowerPart_;
    QRectF lowerPart_;
    int keyCode_;
    QString displayKind_;
    QString primary_;
    QString secondary_;
    bool isModifier_;
    double units_;
    // A key still at zero size is not painted.
    double x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    bool cleaned_ = false;
    bool hardwareOnly_ = false;
    // Kept with the other arguments of setState so that a change of height can recompute the look
    // from them.
    double hardwareOpacity_ = VirtualKeyLook::kHardwareOnlyOpacity;
    MacKeyboardStyle style_ = MacKeyboardStyle::dark;
    QColor green_;
    VirtualKeyLook look_;
    // False until the first setState, which therefore computes a look even if its arguments equal
    // the defaults above.
    bool hasLook_ = false;
};

} // namespace pulcro
