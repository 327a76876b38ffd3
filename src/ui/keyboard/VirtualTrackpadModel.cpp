/*
 * Keeps the trackpad's inputs beside the look computed from them, and signals only when an input
 * differs.
 */
#include "VirtualTrackpadModel.h"

namespace pulcro {

VirtualTrackpadModel::VirtualTrackpadModel(QObject* parent)
    : QObject(parent), green_(52, 199, 89),
      look_(VirtualTrackpadLook::of(theme_, touched_, active_, green_)) {}

void VirtualTrackpadModel::set(bool touched, bool active, const MacTheme& theme,
                               const QColor& green) {
    if (touched == touched_ && active == active_ && theme == theme_ && green == green_)
        return;
    touched_ = touched;
    active_ = active;
    theme_ = theme;
    green_ = green;
    // Rebuilt before the signal, so a slot reading the getters sees the new look.
    look_ = VirtualTrackpadLook::of(theme, touched, active, green);
    emit lookChanged();
}

} // namespace pulcro
