#pragma once

#include "DetectionTileModel.h"
#include "engine/KeyboardBlocker.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

namespace pulcro {

// What the hardware key detection page shows, derived from the engine's detection fields and
// the introduction's detectionLocked and permissionGranted. Keeps no state of its own.
class DetectionPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed) // StyledText
    Q_PROPERTY(QString iconSymbol READ iconSymbol NOTIFY changed)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY changed)
    Q_PROPERTY(QColor iconFill READ iconFill NOTIFY changed)
    Q_PROPERTY(bool iconPulsing READ iconPulsing NOTIFY changed)
    Q_PROPERTY(bool lockButtonEnabled READ lockButtonEnabled NOTIFY changed)
    Q_PROPERTY(QColor lockButtonTint READ lockButtonTint NOTIFY changed)
    Q_PROPERTY(bool permissionHintVisible READ permissionHintVisible NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(int statusFontSize READ statusFontSize NOTIFY changed)
    Q_PROPERTY(bool statusMedium READ statusMedium NOTIFY changed)
    Q_PROPERTY(int detectedCount READ detectedCount NOTIFY changed)
    Q_PROPERTY(int topRowCount READ topRowCount NOTIFY changed)
    Q_PROPERTY(int missingCount READ missingCount NOTIFY changed)
    Q_PROPERTY(bool allDetected READ allDetected NOTIFY changed)
    Q_PROPERTY(DetectionTileModel* tiles READ tiles CONSTANT)

public:
    enum class Status { none, allResponded, counted };
    Q_ENUM(Status)

    explicit DetectionPageModel(KeyboardBlocker& blocker, QObject* parent = nullptr);

    void setLocked(bool locked);
    void setPermissionGranted(bool granted);
    void setDarkAppearance(bool dark);

    bool locked() const { return locked_; }
    QString title() const;
    QString body() const;
    QString iconSymbol() const;
    QColor iconColor() const;
    QColor iconFill() const;
    bool iconPulsing() const;
    bool lockButtonEnabled() const { return permissionGranted_; }
    QColor lockButtonTint() const;
    bool permissionHintVisible() const { return !permissionGranted_; }
    Status status() const;
    QString statusText() const;
    QString statusSymbol() const;
    QColor statusColor() const;
    int statusFontSize() const;
    bool statusMedium() const;
    int detectedCount() const;
    int topRowCount() const;
    int missingCount() const;
    // The engine has seen every top-row code.
    bool allDetected() const;
    DetectionTileModel* tiles() { return &tiles_; }
    const DetectionTileModel* tiles() const { return &tiles_; }

signals:
    void changed();

private:
    void engineChanged();

    QPointer<KeyboardBlocker> blocker_;
    KeyCodeSet topRow_;
    DetectionTileModel tiles_;
    bool locked_ = false;
    bool permissionGranted_ = false;
    bool dark_ = true;
};

} // namespace pulcro
