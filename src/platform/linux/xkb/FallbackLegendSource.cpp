/*
 * Merges two legend sources into one, asking the preferred source first on each call and keeping
 * the last merged result only to tell real changes from others.
 */
#include "FallbackLegendSource.h"

namespace pulcro {

FallbackLegendSource::FallbackLegendSource(std::unique_ptr<KeyboardLegendSource> preferred,
                                           std::unique_ptr<KeyboardLegendSource> fallback)
    : preferred_(std::move(preferred)), fallback_(std::move(fallback)) {
    for (KeyboardLegendSource* s : {preferred_.get(), fallback_.get()}) {
        if (s)
            connect(s, &KeyboardLegendSource::changed, this, &FallbackLegendSource::update);
    }
    // The starting point for update(): without it the first signal could announce legends that had
    // not changed.
    legends_ = legends();
}

KeyLegends FallbackLegendSource::legends() const {
    if (preferred_) {
        KeyLegends l = preferred_->legends();
        if (!l.empty())
            return l;
    }
    return fallback_ ? fallback_->legends() : KeyLegends{};
}

void FallbackLegendSource::update() {
    KeyLegends now = legends();
    // Compares the merged result, so a change in the fallback stays silent while the preferred
    // source has legends.
    if (now == legends_)
        return;
    legends_ = std::move(now);
    emit changed();
}

} // namespace pulcro
