#include "VirtualKeyboardItem.h"

#include "KeyboardPictureNode.h"
#include "LegendText.h"
#include "SymbolGlyphs.h"
#include "SymbolTable.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRendererInterface>

#include <algorithm>
#include <cmath>
#include <future>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pulcro {

struct VirtualKeyboardItem::Legend {
    double width = -1;
    double height = -1;
    TextBlock main; // the letter, word, symbol glyph or unshifted character
    double mainOpacity = 1;
    double mainRotation = 0; // degrees, about the box's centre
    TextBlock secondary;     // the shifted character, top left
};

class VirtualKeyboardItem::Ticker : public QAbstractAnimation {
public:
    explicit Ticker(VirtualKeyboardItem* item) : item_(item) {}
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int now) override { item_->tick(now); }

private:
    VirtualKeyboardItem* item_;
};

namespace {

using legend_text::layOut;

QFont legendFont(double size, bool medium) {
    QFont f = QGuiApplication::font();
    f.setPixelSize(std::max(1, int(std::lround(size)))); // as a font size binding rounds
    f.setWeight(medium ? QFont::Medium : QFont::Normal);
    return f;
}

QFont symbolFont(const QString& name, double pointSize) {
    QFont f(SymbolGlyphs::ensureFontLoaded());
    const SymbolGlyph g = SymbolTable::glyph(name);
    const double px = pointSize * SymbolGlyphs::kEmPerPoint * (g.isValid() ? g.scale : 1.0);
    f.setPixelSize(std::max(1, int(std::lround(px))));
    return f;
}

// Memory the painting threads freed stays with their allocator arenas, for threads that do not
// come back (font engines of every legend's size, more with the fallback fonts of JIS words):
// it goes back to the system.
void giveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void setUpPainter(QPainter& p) {
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
}

void drawBlock(QPainter& p, const TextBlock& block, const QPointF& keyTopLeft, double rotation) {
    const QPointF origin = keyTopLeft + block.at;
    if (rotation != 0) {
        p.save();
        const QPointF centre = origin + QPointF(block.size.width() / 2, block.size.height() / 2);
        p.translate(centre);
        p.rotate(rotation);
        p.translate(-centre);
    }
    for (const QGlyphRun& run : block.runs)
        p.drawGlyphRun(origin, run);
    if (rotation != 0)
        p.restore();
}

QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

} // namespace

VirtualKeyboardItem::VirtualKeyboardItem(QQuickItem* parent)
    : QQuickItem(parent), picture_(std::make_shared<QImage>()),
      ticker_(std::make_unique<Ticker>(this)) {
    setFlag(ItemHasContents);
}

VirtualKeyboardItem::~VirtualKeyboardItem() {
    ticker_->stop();
    if (prepared_)
        prepared_->stale = true;
    waitForPrepared();
}

void VirtualKeyboardItem::setModel(VirtualKeyboardModel* model) {
    if (model == model_)
        return;
    model_ = model;
    rebuild();
    emit modelChanged();
}

bool VirtualKeyboardItem::isAnimating() const {
    return ticker_->state() == QAbstractAnimation::Running;
}

void VirtualKeyboardItem::rebuild() {
    QObject::disconnect(geometryConnection_);
    QObject::disconnect(itemsConnection_);
    for (const auto& c : lookConnections_)
        QObject::disconnect(c);
    lookConnections_.clear();
    keys_.clear();
    if (model_) {
        for (VirtualKeyItem* item : model_->keyItems()) {
            if (!item->isKey())
                continue;
            Key k;
            k.item = item;
            k.from = k.to = item->look();
            const std::size_t index = keys_.size();
            lookConnections_.push_back(connect(item, &VirtualKeyItem::lookChanged, this,
                                               [this, index] { lookChanged(index); }));
            keys_.push_back(std::move(k));
        }
        geometryConnection_ = connect(model_, &VirtualKeyboardModel::geometryChanged, this,
                                      &VirtualKeyboardItem::relayout);
        itemsConnection_ = connect(model_, &VirtualKeyboardModel::itemsChanged, this,
                                   &VirtualKeyboardItem::rebuild);
    }
    relayout();
}

void VirtualKeyboardItem::relayout() {
    for (Key& k : keys_)
        k.legend.reset();
    repaintAll();
}

int VirtualKeyboardItem::pixelSide(qreal length) {
    // While a layout settles, a binding can hand the item a width that is not a number or one
    // no picture could hold; such a side paints nothing rather than overflowing an int.
    constexpr qreal kLargest = 16384;
    if (!std::isfinite(length) || length <= 0)
        return 0;
    return int(std::ceil(std::min(length, kLargest)));
}

QRect VirtualKeyboardItem::wholeArea() const {
    return {QPoint(0, 0), QSize(pixelSide(width()), pixelSide(height()))};
}

void VirtualKeyboardItem::repaint(const QRect& area) {
    if (prepared_)
        prepared_->stale = true;
    dirty_ |= area;
    update();
}

void VirtualKeyboardItem::repaintAll() {
    if (prepared_)
        prepared_->stale = true;
    dirty_ = wholeArea();
    update();
    // A size or a look settles in a few steps, while the window's items are polished; the
    // picture is begun once they are done with this item.
    polish();
}

void VirtualKeyboardItem::updatePolish() {
    QQuickItem::updatePolish();
    preparePicture();
}

bool VirtualKeyboardItem::preparePicture() {
    QQuickWindow* win = window();
    const QRect whole = wholeArea();
    if (prepared_ && prepared_->stale)
        takePrepared({}, 0); // it stops at the next key
    if (prepared_ || !win || whole.isEmpty() || dirty_ != QRegion(whole) ||
        keys_.size() < kKeysForASecondThread)
        return false;
    const double dpr = win->effectiveDevicePixelRatio();
    const QSize pixels(pixelSide(width() * dpr), pixelSide(height() * dpr));
    if (pixels.isEmpty())
        return false;
    std::vector<KeySketch> sketches;
    sketches.reserve(keys_.size());
    for (const Key& k : keys_)
        sketches.push_back(sketchOf(k));
    auto prepared = std::make_unique<Prepared>();
    Prepared* into = prepared.get();
    try {
        // The legends it lays out are that thread's (fonts are per thread in Qt): this one lays
        // out its own the first time it repaints a key.
        prepared->done = std::async(
            std::launch::async, [this, into, pixels, dpr, sketches = std::move(sketches)] {
                QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
                if (picture.isNull())
                    return;
                picture.setDevicePixelRatio(dpr);
                picture.fill(Qt::transparent);
                std::vector<std::unique_ptr<Legend>> legends(sketches.size());
                std::vector<std::unique_ptr<Legend>*> places;
                places.reserve(legends.size());
                for (auto& l : legends)
                    places.push_back(&l);
                std::unique_ptr<TextBlock> badge;
                {
                    QPainter p(&picture);
                    setUpPainter(p);
                    paintKeys(p, sketches, places, badge, &into->stale);
                }
                into->picture = std::move(picture);
            });
    } catch (const std::system_error&) {
        return false; // no thread to be had: the frame paints it
    }
    prepared_ = std::move(prepared);
    return true;
}

void VirtualKeyboardItem::waitForPrepared() {
    if (!prepared_ || !prepared_->done.valid())
        return;
    try {
        prepared_->done.get();
    } catch (...) {
        prepared_->stale = true; // out of memory there: painted here instead
    }
}

QImage VirtualKeyboardItem::takePrepared(const QSize& pixels, double dpr) {
    if (!prepared_)
        return {};
    waitForPrepared();
    QImage picture = prepared_->stale ? QImage() : std::move(prepared_->picture);
    prepared_.reset();
    // After the frame, not before it.
    QMetaObject::invokeMethod(this, giveBackFreedMemory, Qt::QueuedConnection);
    if (picture.size() != pixels || picture.devicePixelRatio() != dpr)
        return {};
    return picture;
}

void VirtualKeyboardItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        repaintAll();
}

void VirtualKeyboardItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        repaintAll();
}

QSGNode* VirtualKeyboardItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    QQuickWindow* win = window();
    const double dpr = win ? win->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(pixelSide(width() * dpr), pixelSide(height() * dpr));
    if (!win || pixels.isEmpty()) {
        delete old;
        return nullptr;
    }
    if (QImage ready = takePrepared(pixels, dpr); !ready.isNull()) {
        *picture_ = std::move(ready);
        dirty_ = QRegion();
    } else if (picture_->size() != pixels || picture_->devicePixelRatio() != dpr) {
        *picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        picture_->setDevicePixelRatio(dpr);
        dirty_ = wholeArea(); // cleared below
    }
    if (!dirty_.isEmpty()) {
        // All of it without a clip, as a prepared picture is painted: clipped, Qt rounds some
        // blends the other way.
        const bool all = QRegion(wholeArea()).subtracted(dirty_).isEmpty();
        if (all)
            picture_->fill(Qt::transparent);
        QPainter p(picture_.get());
        if (!all) {
            p.setClipRegion(dirty_);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(dirty_.boundingRect(), Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        paint(&p);
        dirty_ = QRegion();
    }

    if (win->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto* node = dynamic_cast<KeyboardPictureNode*>(old);
        if (!node) {
            delete old;
            node = new KeyboardPictureNode(win, picture_);
        }
        node->setSize(QSizeF(picture_->size()) / dpr);
        node->markDirty(QSGNode::DirtyMaterial);
        return node;
    }
    auto* node = dynamic_cast<QSGImageNode*>(old);
    if (!node) {
        delete old;
        node = win->createImageNode();
        node->setOwnsTexture(true);
    }
    node->setTexture(win->createTextureFromImage(*picture_));
    node->setRect(QRectF(QPointF(0, 0), QSizeF(picture_->size()) / dpr));
    return node;
}

QRectF VirtualKeyboardItem::keyRect(int keyCode) const {
    for (const Key& k : keys_) {
        if (k.item->keyCode() == keyCode)
            return {k.item->x(), k.item->y(), k.item->width(), k.item->height()};
    }
    return {};
}

VirtualKeyLook VirtualKeyboardItem::drawnLook(int keyCode) const {
    for (const Key& k : keys_) {
        if (k.item->keyCode() == keyCode)
            return VirtualKeyLook::between(k.from, k.to, VirtualKeyLook::eased(k.progress));
    }
    return {};
}

QRectF VirtualKeyboardItem::paintedRect(const Key& k) const {
    const double reach = kOverhang - 1; // the widest glow and its offset
    QRectF r(k.item->x(), k.item->y(), k.item->width(), k.item->height());
    r |= k.item->lowerPart();
    return r.translated(kOverhang, kOverhang).adjusted(-reach, -reach, reach, reach);
}

void VirtualKeyboardItem::lookChanged(std::size_t index) {
    Key& k = keys_[index];
    const VirtualKeyLook now =
        VirtualKeyLook::between(k.from, k.to, VirtualKeyLook::eased(k.progress));
    k.from = now;
    k.to = k.item->look();
    const bool blends = now.face != k.to.face || now.legend != k.to.legend ||
                        now.secondaryLegend != k.to.secondaryLegend || now.border != k.to.border ||
                        now.shadow != k.to.shadow || now.opacity != k.to.opacity;
    if (!blends) {
        k.progress = 1;
        k.startedAt = -1;
    } else {
        const bool wasRunning = isAnimating();
        if (!wasRunning)
            ticker_->start();
        k.startedAt = ticker_->currentTime();
        k.progress = 0;
        if (!wasRunning)
            emit animatingChanged();
    }
    repaint(paintedRect(k).toAlignedRect());
}

void VirtualKeyboardItem::tick(int now) {
    bool running = false;
    for (Key& k : keys_) {
        if (k.startedAt < 0)
            continue;
        k.progress = double(now - k.startedAt) / VirtualKeyLook::kChangeMilliseconds;
        if (k.progress >= 1) {
            k.progress = 1;
            k.startedAt = -1;
        } else {
            running = true;
        }
        repaint(paintedRect(k).toAlignedRect());
    }
    if (!running && isAnimating()) {
        // Stopping from inside the animation's own update is allowed; it takes effect after it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (std::none_of(keys_.begin(), keys_.end(),
                                 [](const Key& k) { return k.startedAt >= 0; })) {
                    ticker_->stop();
                    emit animatingChanged();
                }
            },
            Qt::QueuedConnection);
    }
}

KeyShadow& VirtualKeyboardItem::shadowFor(double blur, double offsetY) {
    for (auto& s : shadows_) {
        if (s->blur() == blur && s->offsetY() == offsetY)
            return *s;
    }
    shadows_.push_back(std::make_unique<KeyShadow>(kCornerRadius, blur, offsetY));
    return *shadows_.back();
}

std::unique_ptr<VirtualKeyboardItem::Legend> VirtualKeyboardItem::buildLegend(const KeySketch& k) {
    auto legend = std::make_unique<Legend>();
    const VirtualKeyLook& look = k.target;
    const double w = k.face.width(), h = k.face.height();
    legend->width = w;
    legend->height = h;
    const auto centred = [w, h](TextBlock& b) {
        b.at = QPointF(std::round((w - b.size.width()) / 2), std::round((h - b.size.height()) / 2));
    };
    if (k.kind == QLatin1String("letter")) {
        legend->main = layOut(k.primary, legendFont(look.letterSize, true));
        centred(legend->main);
    } else if (k.kind == QLatin1String("text")) {
        legend->main = layOut(k.primary, legendFont(look.textSize, false), 0.95);
        legend->mainOpacity = look.textOpacity;
        centred(legend->main);
    } else if (k.kind == QLatin1String("symbol")) {
        const SymbolGlyph g = SymbolTable::glyph(k.primary);
        legend->main = layOut(g.text, symbolFont(k.primary, look.symbolSize));
        legend->mainOpacity = look.symbolOpacity;
        legend->mainRotation = g.rotation;
        centred(legend->main);
    } else if (k.kind == QLatin1String("textWithSecondary")) {
        legend->main = layOut(k.primary, legendFont(look.primarySize, true));
        legend->main.at = QPointF(4, h - 3 - legend->main.size.height());
        legend->secondary = layOut(k.secondary, legendFont(look.secondarySize, false));
        legend->secondary.at = QPointF(4, 3);
    }
    return legend;
}

VirtualKeyboardItem::KeySketch VirtualKeyboardItem::sketchOf(const Key& k) const {
    KeySketch s;
    s.face =
        QRectF(k.item->x() + kOverhang, k.item->y() + kOverhang, k.item->width(), k.item->height());
    s.lowerPart = k.item->lowerPart();
    if (!s.lowerPart.isEmpty())
        s.lowerPart.translate(kOverhang, kOverhang);
    s.look = VirtualKeyLook::between(k.from, k.to, VirtualKeyLook::eased(k.progress));
    s.target = k.to;
    s.kind = k.item->displayKind();
    s.primary = k.item->primary();
    s.secondary = k.item->secondary();
    return s;
}

bool VirtualKeyboardItem::shows(const KeySketch& k) {
    return k.face.width() > 0 && k.face.height() > 0 && k.look.opacity > 0;
}

void VirtualKeyboardItem::paintBody(QPainter& p, const KeySketch& k) {
    if (!shows(k))
        return;
    const QRectF& r = k.face;
    const VirtualKeyLook& l = k.look;
    // Every part carries the key's opacity on its own, as separately drawn parts of one key do.
    p.setOpacity(l.opacity);
    // A tall key (ISO and JIS Return) reaches down to its lower part in the row below.
    const QRectF& lowerPart = k.lowerPart;
    const QRectF below = lowerPart.isEmpty()
                             ? QRectF()
                             : QRectF(QPointF(lowerPart.left(), r.top()), lowerPart.bottomRight());
    if (l.shadowRadius > 0 && l.shadow.alpha() > 0) {
        KeyShadow& shadow = shadowFor(l.shadowRadius, l.shadowOffsetY);
        shadow.draw(p, r, l.shadow);
        if (!below.isEmpty()) {
            // The lower part's shadow only below the top part's, so the two do not add up.
            p.save();
            p.setClipRect(QRectF(below.left() - kOverhang, r.bottom(),
                                 below.width() + 2 * kOverhang, below.height() + kOverhang),
                          Qt::IntersectClip);
            shadow.draw(p, below, l.shadow);
            p.restore();
        }
    }

    // The face: the gradient within the border, the border's ring inside the edge (0.5 wide, or
    // 1 wide and dashed on an outlined key).
    const QRectF whole = below.isEmpty() ? r : r.united(below);
    QLinearGradient gradient(whole.topLeft(), whole.bottomLeft());
    gradient.setColorAt(0, l.face);
    gradient.setColorAt(1, l.faceBottom);
    const double ring = l.outlined ? 1 : 0.5;
    const double half = ring / 2;
    QPen border(l.border, ring);
    if (l.outlined)
        border.setDashPattern({2.5, 1.5});
    if (below.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(r.adjusted(ring, ring, -ring, -ring), kCornerRadius - ring,
                          kCornerRadius - ring);
        p.setPen(border);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(half, half, -half, -half), kCornerRadius - half,
                          kCornerRadius - half);
    } else {
        p.setPen(border);
        const QPainterPath shape =
            rounded(r.adjusted(half, half, -half, -half), kCornerRadius - half)
                .united(rounded(below.adjusted(half, half, -half, -half), kCornerRadius - half));
        p.setBrush(gradient);
        p.drawPath(shape);
        p.setBrush(Qt::NoBrush);
    }
}

void VirtualKeyboardItem::paintLegend(QPainter& p, const KeySketch& k, const Legend& legend,
                                      std::unique_ptr<TextBlock>& badge) {
    const QRectF& r = k.face;
    const VirtualKeyLook& l = k.look;
    if (!legend.main.isEmpty()) {
        p.setOpacity(l.opacity * legend.mainOpacity);
        p.setPen(l.legend);
        drawBlock(p, legend.main, r.topLeft(), legend.mainRotation);
    }
    if (!legend.secondary.isEmpty()) {
        p.setOpacity(l.opacity);
        p.setPen(l.secondaryLegend);
        drawBlock(p, legend.secondary, r.topLeft(), 0);
    }
    if (l.showsBadge) {
        if (!badge) {
            const QString bolt = QStringLiteral("bolt.fill");
            badge = std::make_unique<TextBlock>(
                layOut(SymbolTable::glyph(bolt).text, symbolFont(bolt, 5.5)));
        }
        if (badge->isEmpty())
            return;
        // The same bolt on every key, its top right 2.5 in from the key's.
        TextBlock bolt = *badge;
        bolt.at = QPointF(r.width() - 2.5 - bolt.size.width(), 2.5);
        p.setOpacity(l.opacity);
        p.setPen(l.badge);
        drawBlock(p, bolt, r.topLeft(), 0);
    }
}

void VirtualKeyboardItem::paintKeys(QPainter& p, const std::vector<KeySketch>& keys,
                                    const std::vector<std::unique_ptr<Legend>*>& legends,
                                    std::unique_ptr<TextBlock>& badge,
                                    const std::atomic<bool>* stop) {
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    // Every key's body first, then every legend: no shadow or glow reaches as far as another
    // key's legend, so it is the picture key by key would give. A paint of many keys draws the
    // bodies on a second thread meanwhile this one lays out the legends; each is about half of
    // the cost. Fonts are per thread in Qt, so a legend is laid out and drawn on one thread. The
    // painter is the second thread's alone until it is done.
    const auto layOutLegends = [&] {
        for (std::size_t i = 0; i < keys.size() && !stopped(); ++i) {
            std::unique_ptr<Legend>& legend = *legends[i];
            if (shows(keys[i]) && (!legend || legend->width != keys[i].face.width() ||
                                   legend->height != keys[i].face.height()))
                legend = buildLegend(keys[i]);
        }
    };
    const auto paintBodies = [&] {
        for (std::size_t i = 0; i < keys.size() && !stopped(); ++i)
            paintBody(p, keys[i]);
    };
    std::future<void> bodies;
    if (keys.size() >= kKeysForASecondThread) {
        try {
            bodies = std::async(std::launch::async, paintBodies);
        } catch (const std::system_error&) {
            // No thread to be had: all of it on this one.
        }
    }
    if (bodies.valid()) {
        layOutLegends();
        bodies.get();
    } else {
        paintBodies();
        layOutLegends();
    }
    for (std::size_t i = 0; i < keys.size() && !stopped(); ++i) {
        if (shows(keys[i]))
            paintLegend(p, keys[i], **legends[i], badge);
    }
    p.setOpacity(1);
}

void VirtualKeyboardItem::paint(QPainter* painter) {
    waitForPrepared();
    setUpPainter(*painter);
    const bool clipped = painter->hasClipping();
    const QRectF dirty = clipped ? painter->clipBoundingRect() : QRectF();
    std::vector<KeySketch> sketches;
    std::vector<std::unique_ptr<Legend>*> legends;
    for (Key& k : keys_) {
        if (!clipped || paintedRect(k).intersects(dirty)) {
            sketches.push_back(sketchOf(k));
            legends.push_back(&k.legend);
        }
    }
    paintKeys(*painter, sketches, legends, badge_);
}

} // namespace pulcro
