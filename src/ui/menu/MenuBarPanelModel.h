#pragma once

#include "MenuRow.h"
#include "MenuRowEntry.h"
#include "MenuStatusHeaderModel.h"
#include "appearance/ThemePalette.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <vector>

namespace pulcro {

class Workspace;

// The menu-bar panel's composition: which rows exist for the engine's state, the persisted open
// state of its two sections, and the selections of its pickers. The panel QML draws panelRows,
// the composition as row objects; rows() is the same composition as the list of rows shown.
class MenuBarPanelModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(pulcro::KeyboardBlocker* blocker READ blocker CONSTANT)
    Q_PROPERTY(pulcro::SettingsStore* settings READ settings CONSTANT)
    Q_PROPERTY(pulcro::ThemePalette* theme READ theme CONSTANT)
    // From the update checker: whether its framework was started, and whether a check can start.
    Q_PROPERTY(bool hasUpdateController READ hasUpdateController WRITE setHasUpdateController NOTIFY
                   changed)
    Q_PROPERTY(
        bool canCheckForUpdates READ canCheckForUpdates WRITE setCanCheckForUpdates NOTIFY changed)

    // Every row the panel can show, top to bottom, each with whether it is shown now.
    Q_PROPERTY(QList<QObject*> panelRows READ panelRows CONSTANT)

    // The panel's own surface for the desktop appearance, and the desktop's accent colour.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY changed)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY changed)

public:
    // workspace: where the rating prompt is asked for.
    MenuBarPanelModel(KeyboardBlocker& blocker, SettingsStore& settings, ThemePalette& theme,
                      Workspace& workspace, QObject* parent = nullptr);

    KeyboardBlocker* blocker() const { return &blocker_; }
    SettingsStore* settings() const { return &settings_; }
    ThemePalette* theme() const { return &theme_; }
    bool hasUpdateController() const { return hasUpdateController_; }
    void setHasUpdateController(bool value);
    bool canCheckForUpdates() const { return canCheckForUpdates_; }
    void setCanCheckForUpdates(bool value);

    // What the rows are composed of (the panel draws the rows, never these).
    // "vt.menu.optionsOpen" (default true) and "vt.menu.appearanceOpen" (default false).
    bool optionsOpen() const;
    void setOptionsOpen(bool open);
    bool appearanceOpen() const;
    void setAppearanceOpen(bool open);

    bool isLocked() const;
    // The lock row: "Bloquear teclado" or "Desbloquear teclado", its pictogram, and its tint
    // (red while locked, the accent colour otherwise).
    QString lockTitle() const;
    QString lockSymbol() const;
    QColor lockTint() const;
    bool showsPermissionWarning() const;
    // The options and appearance sections exist only while unlocked.
    bool showsSections() const;
    bool showsSoundRows() const;
    bool showsUpdateRow() const { return hasUpdateController_; }
    // "Evaluar Pulcro" only where the system has a rating prompt.
    bool showsReviewRow() const;
    // The action group ("Evaluar Pulcro", the update check) exists while it holds a row.
    bool showsActionGroup() const { return showsReviewRow() || showsUpdateRow(); }

    // Picker entries ({raw, displayName}) and the index of the current selection, -1 when the
    // stored value matches no entry (the panel then leaves it as it is).
    QVariantList soundChoices() const;
    int soundIndex() const;
    int chassisIndex() const;
    int keyboardStyleIndex() const;

    QColor backgroundColor() const;
    QColor accentColor() const;

    // The lock row: unlock (with no message) while locked, otherwise lock.
    Q_INVOKABLE void toggleLock();
    // "Evaluar Pulcro": asks the system for its rating prompt, every time, counting nothing.
    Q_INVOKABLE void requestReview();
    // The panel was shown: refresh the permission without a prompt, once the panel is up.
    Q_INVOKABLE void panelShown();
    // The panel went away: a refresh not yet run is dropped.
    Q_INVOKABLE void panelHidden();

    // What the panel's rows do, by row id: a click on an action or the lock row, a switch or a
    // section header flipped, a picker's choice, a slider moved.
    Q_INVOKABLE void activateRow(const QString& id);
    Q_INVOKABLE void setRowOn(const QString& id, bool on);
    Q_INVOKABLE void pickRow(const QString& id, const QString& raw);
    Q_INVOKABLE void setRowValue(const QString& id, double value);

    QList<QObject*> panelRows() const { return panelRows_; }
    // The rows shown now, top to bottom, dividers included.
    std::vector<MenuRowEntry> rows() const;

signals:
    void changed();
    // "Buscar actualizaciones…" was clicked; the update checker runs the check.
    void updateCheckRequested();

private:
    // Every row, shown or not, with the rows of the sections and the action group nested.
    std::vector<MenuRowEntry> composition() const;
    MenuRowEntry headerRow() const;
    void refreshRows();
    // Something more than the header changed: the rows follow, then the listeners hear it.
    void compositionChanged();

    KeyboardBlocker& blocker_;
    SettingsStore& settings_;
    ThemePalette& theme_;
    Workspace& workspace_;
    MenuStatusHeaderModel header_;
    bool hasUpdateController_ = false;
    bool canCheckForUpdates_ = false;
    // Bumped by every show and hide; a pending refresh runs only for the latest show.
    int shownGeneration_ = 0;
    QList<QObject*> panelRows_;
};

} // namespace pulcro
