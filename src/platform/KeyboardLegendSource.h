#pragma once

#include "model/KeyLegends.h"

#include <QObject>

namespace pulcro {

// Where the drawn keyboard learns the character legends of the layout the session types with.
// Main thread only.
class KeyboardLegendSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The legends now; empty when nothing is known (the drawing keeps its own).
    virtual KeyLegends legends() const = 0;

signals:
    // legends() changed: another layout, another group of the same keymap.
    void changed();
};

// Legends set by hand (tests), or none at all.
class FixedKeyboardLegendSource final : public KeyboardLegendSource {
    Q_OBJECT
public:
    explicit FixedKeyboardLegendSource(KeyLegends legends = {}, QObject* parent = nullptr)
        : KeyboardLegendSource(parent), legends_(std::move(legends)) {}

    KeyLegends legends() const override { return legends_; }
    void setLegends(const KeyLegends& legends) {
        if (legends == legends_)
            return;
        legends_ = legends;
        emit changed();
    }

private:
    KeyLegends legends_;
};

} // namespace pulcro
