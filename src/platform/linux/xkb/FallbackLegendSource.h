#pragma once

#include "platform/KeyboardLegendSource.h"

#include <memory>

namespace pulcro {

// The legends of the preferred source while it has some, else those of the fallback.
class FallbackLegendSource final : public KeyboardLegendSource {
    Q_OBJECT
public:
    FallbackLegendSource(std::unique_ptr<KeyboardLegendSource> preferred,
                         std::unique_ptr<KeyboardLegendSource> fallback);

    KeyLegends legends() const override;

private:
    void update();

    std::unique_ptr<KeyboardLegendSource> preferred_;
    std::unique_ptr<KeyboardLegendSource> fallback_;
    KeyLegends legends_;
};

} // namespace pulcro
