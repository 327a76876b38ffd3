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

#include <atomic>
#include <future>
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
//
// A picture painted whole (the first one, a new size, a new look) is begun on another thread when
// the item is polished, from what the keys look like then, while the rest of the scene is
// polished and synchronised; the frame takes it as it is, unless a key changed meanwhile.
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
    // Begins painting the whole picture on another thread, if all of it is to be painted and
    // none is being prepared yet; the next frame takes it unless a repaint is asked meanwhile.
    // True when one is begun. The item's polish calls it after a change of size or look; tests
    // call it to prepare one now.
    bool preparePicture();

signals:
    void modelChanged();
    void animatingChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    struct Legend;
    // What painting a key needs, read from its item on this thread: a paint on another thread
    // reads this alone.
    struct KeySketch {
        QRectF face;                      // in this item
        QRectF lowerPart;                 // of a tall key, in this item; empty otherwise
        VirtualKeyLook look;              // drawn now
        VirtualKeyLook target;            // at rest, which sizes the legend
        QString kind, primary, secondary; // the legend
    };
    struct Prepared {
        std::future<void> done;
        QImage picture;
        std::atomic<bool> stale{false}; // a repaint was asked after it began
    };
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
    // All of the picture, in this item's coordinates.
    QRect wholeArea() const;
    void lookChanged(std::size_t index);
    void tick(int now);
    QRectF paintedRect(const Key& key) const;
    KeySketch sketchOf(const Key& key) const;
    // Whether any of the key shows.
    static bool shows(const KeySketch& key);
    static std::unique_ptr<Legend> buildLegend(const KeySketch& key);
    // Paints every key's body, then every legend; `legends[i]` holds key i's legend, laid out
    // here if it has none for the key's size, and `badge` the hardware-only bolt, laid out once.
    // A paint of many keys draws the bodies on a second thread. It stops early once `stop`
    // is set.
    void paintKeys(QPainter& p, const std::vector<KeySketch>& keys,
                   const std::vector<std::unique_ptr<Legend>*>& legends,
                   std::unique_ptr<TextBlock>& badge, const std::atomic<bool>* stop = nullptr);
    // Its shadow, face and border; touches only the painter and the shadows.
    void paintBody(QPainter& p, const KeySketch& key);
    static void paintLegend(QPainter& p, const KeySketch& key, const Legend& legend,
                            std::unique_ptr<TextBlock>& badge);
    KeyShadow& shadowFor(double blur, double offsetY);
    // Waits for the picture being prepared, if one is; its shadows are then this thread's again.
    void waitForPrepared();
    // The prepared picture if it is still the keyboard as it is and has this size; else null.
    QImage takePrepared(const QSize& pixels, double dpr);

    QPointer<VirtualKeyboardModel> model_;
    std::vector<Key> keys_;
    std::vector<std::unique_ptr<KeyShadow>> shadows_;
    std::unique_ptr<TextBlock> badge_;
    // Shared with the scene graph's node, which draws it without copying it.
    std::shared_ptr<QImage> picture_;
    QRegion dirty_;
    std::unique_ptr<Ticker> ticker_;
    std::unique_ptr<Prepared> prepared_;
    QMetaObject::Connection geometryConnection_;
    QMetaObject::Connection itemsConnection_;
    std::vector<QMetaObject::Connection> lookConnections_;
};

} // namespace pulcro
