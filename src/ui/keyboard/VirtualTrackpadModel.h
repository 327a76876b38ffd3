/*
 * Offers the view a trackpad look that is computed once per change of input and then read field by
 * field. One setter replaces the touch, the lock state, the theme and the green together, and one
 * signal covers the properties that can change, so a binding does not read a half-updated look.
 */
#pragma once

#include "VirtualTrackpadLook.h"

#include <QObject>

namespace pulcro {

// The drawn trackpad's inputs and its look, for the view.
class VirtualTrackpadModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTouched READ isTouched NOTIFY lookChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY lookChanged)
    Q_PROPERTY(QColor surfaceColor READ surfaceColor NOTIFY lookChanged)
    Q_PROPERTY(QColor glowTopLeft READ glowTopLeft CONSTANT)
    Q_PROPERTY(QColor glowBottomRight READ glowBottomRight CONSTANT)
    Q_PROPERTY(double glowOpacity READ glowOpacity NOTIFY lookChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY lookChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY lookChanged)
    Q_PROPERTY(double shadowRadius READ shadowRadius NOTIFY lookChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY lookChanged)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY lookChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY lookChanged)
    Q_PROPERTY(QColor captionColor READ captionColor NOTIFY lookChanged)

public:
    explicit VirtualTrackpadModel(QObject* parent = nullptr);

    bool isTouched() const { return touched_; }
    bool isActive() const { return active_; }
    const VirtualTrackpadLook& look() const { return look_; }
    QColor surfaceColor() const { return look_.surface; }
    // CONSTANT holds because the look gives the same two glow colours in every state; only
    // glowOpacity moves.
    QColor glowTopLeft() const { return look_.glowTopLeft; }
    QColor glowBottomRight() const { return look_.glowBottomRight; }
    double glowOpacity() const { return look_.glowOpacity; }
    QColor borderColor() const { return look_.border; }
    QColor shadowColor() const { return look_.shadow; }
    double shadowRadius() const { return look_.shadowRadius; }
    QString iconName() const { return look_.iconName; }
    QColor iconColor() const { return look_.iconColor; }
    QString caption() const { return look_.caption; }
    QColor captionColor() const { return look_.captionColor; }

    // The one way the look changes after construction; inputs equal to the stored ones return
    // without a signal.
    void set(bool touched, bool active, const MacTheme& theme, const QColor& green);

signals:
    void lookChanged();

private:
    bool touched_ = false;
    bool active_ = false;
    MacTheme theme_;
    QColor green_;
    // Must stay declared below the inputs: members are initialised in declaration order, and the
    // constructor computes this one from them.
    VirtualTrackpadLook look_;
};

} // namespace pulcro
