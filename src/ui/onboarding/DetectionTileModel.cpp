#include "DetectionTileModel.h"

#include "appearance/ColorNotation.h"
#include "appearance/SystemColors.h"

namespace pulcro {

DetectionTileModel::DetectionTileModel(const KeyboardLayout& layout, QObject* parent)
    : QAbstractListModel(parent) {
    if (layout.rows().empty())
        return;
    for (const RowItem& item : layout.rows().front()) {
        if (!item.isKey() || item.key.keyCode == kNoKeyCode)
            continue;
        const KeyDisplay& d = item.key.display;
        Tile tile{item.key.keyCode, QStringLiteral("none"), QString()};
        if (d.kind == KeyDisplay::Kind::text) {
            tile.legendKind = QStringLiteral("text");
            tile.legend = QString::fromStdString(d.primary);
        } else if (d.kind == KeyDisplay::Kind::symbol) {
            tile.legendKind = QStringLiteral("symbol");
            tile.legend = QString::fromStdString(d.primary);
        }
        tiles_.push_back(std::move(tile));
    }
}

QColor DetectionTileModel::green() const {
    return SystemColors::forScheme(dark_ ? ColorScheme::dark : ColorScheme::light).green;
}

int DetectionTileModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(tiles_.size());
}

bool DetectionTileModel::isDetected(int row) const {
    return row >= 0 && row < rowCount() && detected_.contains(tiles_[row].keyCode);
}

QVariant DetectionTileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Tile& tile = tiles_[index.row()];
    const bool on = isDetected(index.row());
    switch (role) {
    case KeyCodeRole:
        return int(tile.keyCode);
    case LegendKindRole:
        return tile.legendKind;
    case LegendRole:
        return tile.legend;
    case DetectedRole:
        return on;
    case FillColorRole:
        return on ? color::rgb(0.08, 0.28, 0.14) : color::grey(0.18);
    case BorderColorRole:
        return on ? color::withOpacity(green(), 0.5) : color::whiteAt(0.08);
    case GlowColorRole:
        return on ? color::withOpacity(green(), 0.35) : color::clear();
    case GlowRadiusRole:
        return on ? 5.0 : 0.0;
    case LegendColorRole:
        return on ? QColor(Qt::white) : color::whiteAt(0.65);
    default:
        return {};
    }
}

QHash<int, QByteArray> DetectionTileModel::roleNames() const {
    return {
        {KeyCodeRole, "keyCode"},         {LegendKindRole, "legendKind"},
        {LegendRole, "legend"},           {DetectedRole, "detected"},
        {FillColorRole, "fillColor"},     {BorderColorRole, "borderColor"},
        {GlowColorRole, "glowColor"},     {GlowRadiusRole, "glowRadius"},
        {LegendColorRole, "legendColor"},
    };
}

void DetectionTileModel::setDetected(const KeyCodeSet& detected) {
    const KeyCodeSet before = detected_;
    detected_ = detected;
    for (int row = 0; row < rowCount(); ++row) {
        const KeyCode code = tiles_[row].keyCode;
        if (before.contains(code) != detected_.contains(code))
            emit dataChanged(index(row), index(row));
    }
}

void DetectionTileModel::setDarkAppearance(bool dark) {
    if (dark_ == dark)
        return;
    dark_ = dark;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {BorderColorRole, GlowColorRole});
}

} // namespace pulcro
