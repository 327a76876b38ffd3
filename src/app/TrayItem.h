#pragma once

#include "platform/ColorScheme.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>

class QAction;
class QIcon;
class QMenu;
class QQmlComponent;
class QQmlEngine;
class QQuickWindow;
class QSystemTrayIcon;

namespace pulcro {

class AboutModel;
class AppUpdater;
class ResourceLocator;
class KeyboardBlocker;
class MenuBarPanelModel;
class SettingsStore;
class SystemAppearance;
class ThemePalette;
class Workspace;

// The tray item of a Linux desktop: a tray icon titled "Pulcro" whose image follows the lock
// state, a click that opens the panel next to it, and a context menu with "Abrir Pulcro" (the
// main window), "Acerca de Pulcro", "Buscar actualizaciones…" and "Salir de Pulcro". Without a tray
// the item stays hidden and the main window offers everything. Main thread only.
class TrayItem : public QObject {
    Q_OBJECT
public:
    // The workspace takes the panel's rating request and opens the about window's privacy note;
    // the resource locator gives the version and the image shown in "Acerca de Pulcro".
    TrayItem(KeyboardBlocker& blocker, SettingsStore& settings, ThemePalette& palette,
             SystemAppearance& appearance, AppUpdater& updater, Workspace& workspace,
             const ResourceLocator& resources, QQmlEngine& engine, QObject* parent = nullptr);
    ~TrayItem() override;

    // Shows the tray icon when the desktop has a tray; the panel is made when it is first opened.
    // False without a tray.
    bool show();

    // The pictogram name of the icon now: "keyboard.badge.xmark" while locked, else "keyboard".
    QString symbolName() const;
    // Its name in the icon theme: the application id with "-symbolic", or "-locked-symbolic"
    // while locked (both installed in hicolor, and in the resources' icons folder).
    QString iconName() const;
    // The colour a panel of that desktop draws its symbolic icons in, for the pixels sent to
    // panels that do not look the name up.
    static QColor panelInk(const QString& currentDesktops, ColorScheme scheme);
    QSystemTrayIcon& trayIcon() { return *tray_; }
    QMenu& contextMenu() { return *menu_; }
    QAction& openWindowAction() { return *openWindow_; }
    QAction& aboutAction() { return *about_; }
    QAction& checkForUpdatesAction() { return *checkForUpdates_; }
    QAction& quitAction() { return *quit_; }
    // The panel window while it is open; null once closed (it is made at each opening and
    // released when it goes away) and when it could not be loaded.
    QQuickWindow* panel() const { return panel_.get(); }
    // The about window once "Acerca de Pulcro" has opened it (it is kept, hidden, after it
    // closes); null before and when it could not be loaded.
    QQuickWindow* aboutWindow() const { return aboutWindow_.get(); }
    // Opens the about window, or raises it when it is open.
    void showAbout();

    // Opens the panel next to the icon's rectangle (or at anchor when the tray gives none), or
    // closes it when it is open.
    void togglePanel(const QRect& iconGeometry, const QPoint& anchor);
    // Whether a click on the icon opens the panel now: not just after the panel went away by
    // losing focus, since that click is the one that took the focus.
    bool clickOpensPanel() const;
    void showPanel(const QRect& iconGeometry, const QPoint& anchor);
    // Milliseconds the last opening spent making the panel's window (its component is compiled
    // at the first opening only); for measurements.
    double lastPanelCreationMs() const { return lastCreationMs_; }

    // Where a panel of panelSize goes for an icon at iconGeometry (empty: the pointer at
    // anchor) on a screen whose free area is available: below the icon when it sits in the
    // upper half of the screen, above otherwise, centred on it and kept inside the screen.
    static QRect panelGeometry(const QRect& iconGeometry, const QPoint& anchor,
                               const QSize& panelSize, const QRect& available);

signals:
    void iconChanged();
    // "Abrir Pulcro" was chosen: the shell shows the main window.
    void openWindowRequested();

private:
    // The panel's window, made from the once-compiled component; null if it cannot be loaded.
    QQuickWindow* makePanel();
    void panelVisibleChanged();
    // The panel grew or shrank: it moves so its edge by the tray stays there.
    void panelHeightChanged();
    void updateIcon();
    // The panel goes away when the focus moves to another window, not when a grab takes it.
    void panelActiveChanged();
    bool focusStaysOnPanel() const;

    KeyboardBlocker& blocker_;
    SettingsStore& settings_;
    ThemePalette& palette_;
    SystemAppearance& appearance_;
    AppUpdater& updater_;
    const ResourceLocator& resources_;
    Workspace& workspace_;
    QQmlEngine& engine_;
    std::unique_ptr<MenuBarPanelModel> panelModel_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    QAction* openWindow_ = nullptr;
    QAction* about_ = nullptr;
    QAction* checkForUpdates_ = nullptr;
    QAction* quit_ = nullptr;
    std::unique_ptr<QQmlComponent> panelComponent_;
    std::unique_ptr<QQuickWindow> panel_;
    std::unique_ptr<AboutModel> aboutModel_;
    std::unique_ptr<QQuickWindow> aboutWindow_;
    // The last closed panel until the main loop deletes it.
    QPointer<QQuickWindow> closedPanel_;
    // Where the open panel hangs from: the icon (or the pointer) and the screen's free area, so
    // that a change of its height keeps it against the tray and on the screen.
    QRect anchorIcon_;
    QPoint anchorPoint_;
    QRect anchorArea_;
    bool panelFailed_ = false;
    double lastCreationMs_ = 0;
    QString shownIcon_;
    // When the panel last went away by losing focus: a click on the icon that caused it must
    // not open it again at once.
    QElapsedTimer hiddenByFocusLoss_;
    bool hidingByClick_ = false;
};

} // namespace pulcro
