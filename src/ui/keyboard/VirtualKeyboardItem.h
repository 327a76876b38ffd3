#pragma once

#include "ui/keyboard/KeyShadow.h"
#include "ui/keyboard/VirtualKeyLook.h"
#include "ui/keyboard/VirtualKeyboardModel.h"

#include <QAbstractAnimation>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QRegion>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class QTextLayout;

namespace pulcro {

struct TextBlock;

// Every key of the drawn keyboard, painted by one item: no item per key. Each key's picture
// (shadow, rounded face with its gradient and border, legend, hardware-only bolt) follows its
// VirtualKeyItem; a change of look blends over a quarter second, and only the keys that change
// are painted again, into one picture of the whole keyboard that the software scene graph draws
// as it is (other scene graphs take it as a texture). The item reaches `overhang` past the
// keyboard on every side, where the shadows and glows of the outer keys fall; place it that much
// up and left of the keyboard.
class VirtualKeyboardItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pulcro::VirtualKeyboardModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(double overhang READ overhang CONSTANT)
    Q_PROPERTY(bool animating READ isAnimating NOTIFY animatingChanged)

public:
    explicit VirtualKeyboardItem(QQuickItem* parent = nullptr);
    ~VirtualKeyboardItem() override;

    VirtualKeyboardModel* model() const { return model_; }
    void setModel(VirtualKeyboardModel* model);
    static double overhang() { return kOverhang; }
    bool isAnimating() const;

    // Where the key sits in the keyboard (not in this item): empty for a code it does not draw.
    Q_INVOKABLE QRectF keyRect(int keyCode) const;
    // The look the key is drawn with now, part way through a change or at rest.
    VirtualKeyLook drawnLook(int keyCode) const;
    Q_INVOKABLE double drawnOpacity(int keyCode) const { return drawnLook(keyCode).opacity; }
    Q_INVOKABLE bool drawsBadge(int keyCode) const { return drawnLook(keyCode).showsBadge; }
    Q_INVOKABLE bool drawsOutlined(int keyCode) const { return drawnLook(keyCode).outlined; }

    // Paints the keys the painter's clip reaches (all of them without a clip), in this item's
    // coordinates.
    void paint(QPainter* painter);

signals:
    void modelChanged();
    void animatingChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    struct Legend;
    struct Key {
        VirtualKeyItem* item = nullptr;
        VirtualKeyLook from;
        VirtualKeyLook to;
        int startedAt = -1; // on the ticker's clock; -1 at rest
        double progress = 1;
        std::unique_ptr<Legend> legend;
    };
    class Ticker;

    static constexpr double kOverhang = 8;
    static constexpr double kCornerRadius = 4.5;
    // A paint of at least this many keys draws their bodies on a second thread.
    static constexpr std::size_t kKeysForASecondThread = 16;

    void rebuild();
    void relayout();
    // Marks part of the picture (or all of it) to be painted again before the next frame.
    void repaint(const QRect& area);
    void repaintAll();
    // A side of the item in whole pixels, 0 where the length cannot be drawn.
    static int pixelSide(qreal length);
    void lookChanged(std::size_t index);
    void tick(int now);
    QRectF paintedRect(const Key& key) const;
    void buildLegend(Key& key) const;
    // The hardware-only bolt, laid out once for every key that shows it.
    const TextBlock& badge();
    // The key's face in this item and its look now; false when nothing of it shows.
    bool placeOf(const Key& key, QRectF& face, VirtualKeyLook& look) const;
    // Its shadow, face and border; touches only the painter and the shadows.
    void paintBody(QPainter& p, const Key& key);
    // Lays out its legend for its size, if it has none yet.
    void prepareLegend(Key& key) const;
    void paintLegend(QPainter& p, Key& key);
    KeyShadow& shadowFor(double blur, double offsetY);

    QPointer<VirtualKeyboardModel> model_;
    std::vector<Key> keys_;
    std::vector<std::unique_ptr<KeyShadow>> shadows_;
    std::unique_ptr<TextBlock> badge_;
    // Shared with the scene graph's node, which draws it without copying it.
    std::shared_ptr<QImage> picture_;
    QRegion dirty_;
    std::unique_ptr<Ticker> ticker_;
    QMetaObject::Connection geometryConnection_;
    QMetaObject::Connection itemsConnection_;
    std::vector<QMetaObject::Connection> lookConnections_;
};

} // namespace pulcro
