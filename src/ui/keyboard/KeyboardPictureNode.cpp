/*
 * Paints the shared picture with the window's own QPainter, after setting the clip, transform and
 * opacity the scene graph gives this node. It draws nothing without a picture, a window or a
 * painter.
 */
#include "KeyboardPictureNode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace pulcro {

void KeyboardPictureNode::render(const RenderState* state) {
    if (!picture_ || picture_->isNull() || !window_)
        return;
    QSGRendererInterface* renderer = window_->rendererInterface();
    auto* painter = renderer ? static_cast<QPainter*>(renderer->getResource(
                                   window_, QSGRendererInterface::PainterResource))
                             : nullptr;
    if (!painter)
        return;
    // The clip first: setting it after the transform would map it through the transform.
    const QRegion* clip = state->clipRegion();
    // With no clip region the painter's current clip is left as it is.
    if (clip && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The target is in item units, so a picture with more pixels than that, as at device pixel
    // ratio 2, is scaled into it.
    painter->drawImage(rect(), *picture_);
}

} // namespace pulcro
