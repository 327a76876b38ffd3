#pragma once

#include "ColorScheme.h"

#include <QColor>
#include <QObject>

namespace pulcro {

// Where the views learn the desktop's light or dark appearance. Main thread only.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual ColorScheme colorScheme() const = 0;
    // The desktop's primary text colour for the current appearance.
    virtual QColor primaryLabelColor() const = 0;

signals:
    // Either value changed.
    void changed();
};

// A fixed appearance that tests (and benchmarks) set by hand.
class FixedSystemAppearance final : public SystemAppearance {
    Q_OBJECT
public:
    explicit FixedSystemAppearance(ColorScheme scheme = ColorScheme::dark,
                                   QObject* parent = nullptr)
        : SystemAppearance(parent), scheme_(scheme) {}

    ColorScheme colorScheme() const override { return scheme_; }
    QColor primaryLabelColor() const override;
    void setColorScheme(ColorScheme scheme) {
        if (scheme_ == scheme)
            return;
        scheme_ = scheme;
        emit changed();
    }

private:
    ColorScheme scheme_;
};

} // namespace pulcro
