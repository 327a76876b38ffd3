#pragma once

#include "model/KeyCodeSet.h"
#include "model/KeyboardLayout.h"

#include <QAbstractListModel>
#include <QColor>
#include <QString>

#include <vector>

namespace pulcro {

// The tiles of the detection page: one per key of the layout's top row, in layout order (gaps
// and keys without a key code get none), each drawn detected or not.
class DetectionTileModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount CONSTANT)

public:
    enum Role {
        KeyCodeRole = Qt::UserRole + 1,
        LegendKindRole, // "text", "symbol" or "none"
        LegendRole,     // the text or the SF Symbols name; empty for "none"
        DetectedRole,
        FillColorRole,
        BorderColorRole,
        GlowColorRole,
        GlowRadiusRole,
        LegendColorRole,
    };

    explicit DetectionTileModel(const KeyboardLayout& layout, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Marks the tiles whose codes are in detected; tiles that change report it.
    void setDetected(const KeyCodeSet& detected);
    // The shade of the glow's system green.
    void setDarkAppearance(bool dark);

    struct Tile {
        KeyCode keyCode;
        QString legendKind;
        QString legend;
    };
    const std::vector<Tile>& tiles() const { return tiles_; }
    bool isDetected(int row) const;

private:
    QColor green() const;

    std::vector<Tile> tiles_;
    KeyCodeSet detected_;
    bool dark_ = true;
};

} // namespace pulcro
