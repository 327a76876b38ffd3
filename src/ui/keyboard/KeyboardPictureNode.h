#pragma once

#include <QImage>
#include <QSGRenderNode>

#include <memory>

class QQuickWindow;

namespace pulcro {

// Draws the keyboard's picture, kept by its item, straight into the window with the software
// scene graph's own painter. The image is shared, never copied: a texture made from it would
// hold a second picture of the same size for as long as the item lives.
class KeyboardPictureNode final : public QSGRenderNode {
public:
    KeyboardPictureNode(QQuickWindow* window, std::shared_ptr<const QImage> picture)
        : window_(window), picture_(std::move(picture)) {}

    void setSize(const QSizeF& size) { size_ = size; }

    void render(const RenderState* state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return QRectF(QPointF(0, 0), size_); }

private:
    QQuickWindow* window_;
    std::shared_ptr<const QImage> picture_;
    QSizeF size_;
};

} // namespace pulcro
