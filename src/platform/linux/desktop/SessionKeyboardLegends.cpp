/*
 * Picks the source of key legends by trying each in order of preference: a create() that returns
 * null passes the choice on to the next.
 */
#include "SessionKeyboardLegends.h"

#include "platform/linux/wayland/SeatKeymapLegendSource.h"
#include "platform/linux/xkb/FallbackLegendSource.h"
#include "platform/linux/xkb/Locale1LegendSource.h"
#include "platform/linux/xkb/X11KeymapLegendSource.h"

namespace pulcro {

std::unique_ptr<KeyboardLegendSource> sessionKeyboardLegends() {
    if (auto x11 = X11KeymapLegendSource::create())
        return x11;
    if (auto seat = SeatKeymapLegendSource::create())
        return std::make_unique<FallbackLegendSource>(std::move(seat),
                                                      std::make_unique<Locale1LegendSource>());
    // Reached when neither an X11 keymap nor a seat could be had.
    return std::make_unique<Locale1LegendSource>();
}

} // namespace pulcro
