#pragma once

#include "KeyboardGeometry.h"
#include "VirtualKeyItem.h"
#include "appearance/MacKeyboardStyle.h"
#include "model/KeyCodeSet.h"
#include "model/KeyLegends.h"
#include "model/KeyboardLayout.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <vector>

namespace pulcro {

// The drawn keyboard: every item of the layout's rows placed for the offered width, each key
// coloured by whether it is cleaned or hardware-only and by the key style. Holds no state of
// its own beyond what its owner sets.
class VirtualKeyboardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY geometryChanged)
    Q_PROPERTY(double height READ height NOTIFY geometryChanged)

public:
    VirtualKeyboardModel(const KeyboardLayout& layout, QObject* parent = nullptr);
    // Another layout: every item is made anew (itemsChanged), in the states set so far.
    void setLayout(const KeyboardLayout& layout);
    // The character legends of the user's own layout; the keys they leave out keep the
    // layout's. A change makes every item anew (itemsChanged), in the states set so far.
    void setLegends(const KeyLegends& legends);
    const KeyLegends& legends() const { return legends_; }

    QList<QObject*> items() const;
    const std::vector<VirtualKeyItem*>& keyItems() const { return items_; }
    // The first item showing that key, or null.
    VirtualKeyItem* itemForKey(KeyCode code) const;

    double width() const { return width_; }
    void setWidth(double width);
    double height() const;
    const KeyboardMetrics& metrics() const { return metrics_; }
    void setMetrics(const KeyboardMetrics& metrics);

    void setCleanedKeys(const KeyCodeSet& keys);
    // Keys drawn dimmed with the bolt: hardwareOnly, or never delivered by the input backend.
    void setHardwareOnlyKeys(const KeyCodeSet& keys);
    // How far they are dimmed (VirtualKeyLook::kHardwareOnlyOpacity until set).
    void setHardwareOnlyOpacity(double opacity);
    void setKeyboardStyle(MacKeyboardStyle style);
    void setGreen(const QColor& green);

signals:
    void geometryChanged();
    void itemsChanged();

private:
    void rebuild();
    void build();
    void relayout();
    void restyle();

    std::vector<KeyboardRow> layoutRows_;
    KeyLegends legends_;
    std::vector<std::vector<VirtualKeyItem*>> rows_;
    std::vector<VirtualKeyItem*> items_;
    KeyboardMetrics metrics_;
    double width_ = 0;
    KeyCodeSet cleaned_;
    KeyCodeSet hardwareOnly_;
    double hardwareOnlyOpacity_ = VirtualKeyLook::kHardwareOnlyOpacity;
    MacKeyboardStyle style_ = MacKeyboardStyle::dark;
    QColor green_;
};

} // namespace pulcro
