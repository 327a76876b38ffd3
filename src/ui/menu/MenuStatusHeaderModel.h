#pragma once

#include "appearance/ThemePalette.h"
#include "engine/KeyboardBlocker.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

namespace pulcro {

// What the panel's status header shows for the engine's lock state and progress. The count K
// only counts cleaned keys that are required, so it never exceeds the total.
class MenuStatusHeaderModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(pulcro::KeyboardBlocker* blocker READ blocker WRITE setBlocker NOTIFY blockerChanged)
    Q_PROPERTY(pulcro::ThemePalette* theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY changed)
    // The badge, dot and bar colour: red while locked, green otherwise (invalid without a theme).
    Q_PROPERTY(QColor stateColor READ stateColor NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    // The plain subtitle; empty while the count form ("Limpieza" and countText) is shown.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool showsCount READ showsCount NOTIFY changed)
    // After a refused lock the subtitle says why, drawn as a warning.
    Q_PROPERTY(bool showsRefusal READ showsRefusal NOTIFY changed)
    Q_PROPERTY(QString countLabel READ countLabel CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)

public:
    explicit MenuStatusHeaderModel(QObject* parent = nullptr);

    KeyboardBlocker* blocker() const { return blocker_; }
    void setBlocker(KeyboardBlocker* blocker);
    ThemePalette* theme() const { return theme_; }
    void setTheme(ThemePalette* theme);
    QColor stateColor() const;

    bool isLocked() const;
    QString title() const;
    QString symbol() const;
    QString subtitle() const;
    bool showsCount() const;
    bool showsRefusal() const;
    QString countLabel() const;
    QString countText() const;
    // The bar exists while any key is cleaned, locked or not.
    bool showsProgress() const;
    // K over the number of required keys; 0 when nothing is required.
    double progress() const;
    // The subtitle as one line, count form included ("Limpieza 12/64").
    QString subtitleLine() const;

signals:
    void blockerChanged();
    void themeChanged();
    void changed();

private:
    bool hasCleanedKeys() const;

    QPointer<KeyboardBlocker> blocker_;
    QPointer<ThemePalette> theme_;
};

} // namespace pulcro
