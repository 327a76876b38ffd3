/*
 * Ties a system tray icon to a context menu, a QML panel and an about window. A click runs through
 * togglePanel() to showPanel(), which gets a window from makePanel(), places it with
 * panelGeometry() and stores the anchor for later height changes. Whatever hides the panel,
 * panelVisibleChanged() then gives the window up, so other code only calls hide() and must expect
 * panel_ to be null afterwards. Changes of lock state and of appearance both end in updateIcon().
 */
#include "TrayItem.h"

#include "AppUpdater.h"
#include "TrayIconEngine.h"
#include "appearance/ThemePalette.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/ResourceLocator.h"
#include "platform/SystemAppearance.h"
#include "platform/Workspace.h"
#include "ui/about/AboutModel.h"
#include "ui/menu/MenuBarPanelModel.h"
#include "ui/menu/MenuShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QUrl>

namespace pulcro {

namespace {

// A click on the icon this soon after the panel lost focus is the click that took the focus.
constexpr qint64 kReopenGuardMs = 300;
constexpr int kPanelGap = 4;

} // namespace

TrayItem::TrayItem(KeyboardBlocker& blocker, SettingsStore& settings, ThemePalette& palette,
                   SystemAppearance& appearance, AppUpdater& updater, Workspace& workspace,
                   const ResourceLocator& resources, QQmlEngine& engine, QObject* parent)
    : QObject(parent), blocker_(blocker), settings_(settings), palette_(palette),
      appearance_(appearance), updater_(updater), resources_(resources), workspace_(workspace),
      engine_(engine),
      panelModel_(std::make_unique<MenuBarPanelModel>(blocker, settings, palette, workspace)),
      menu_(std::make_unique<QMenu>()), tray_(std::make_unique<QSystemTrayIcon>()),
      aboutModel_(std::make_unique<AboutModel>(resources, workspace, palette)) {
    // The way back to a main window that was closed into the tray.
    openWindow_ = menu_->addAction(tr("Abrir Pulcro"));
    connect(openWindow_, &QAction::triggered, this, &TrayItem::openWindowRequested);
    menu_->addSeparator();
    about_ = menu_->addAction(tr("Acerca de Pulcro"));
    connect(about_, &QAction::triggered, this, &TrayItem::showAbout);
    // Where a Linux user looks for it: right after the about entry of the item's own menu.
    checkForUpdates_ = menu_->addAction(tr("Buscar actualizaciones…"));
    checkForUpdates_->setEnabled(updater_.canCheckForUpdates());
    connect(&updater_, &AppUpdater::canCheckForUpdatesChanged, this,
            [this] { checkForUpdates_->setEnabled(updater_.canCheckForUpdates()); });
    connect(checkForUpdates_, &QAction::triggered, &updater_, &AppUpdater::checkForUpdates);
    menu_->addSeparator();
    quit_ = menu_->addAction(tr("Salir de Pulcro"));
    quit_->setShortcut(MenuShortcuts::quit());
    quit_->setShortcutVisibleInContextMenu(true);
    // Queued, so that quitting starts from the main loop once the menu has finished with the
    // click.
    connect(quit_, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    tray_->setToolTip(QStringLiteral("Pulcro"));
    tray_->setContextMenu(menu_.get());
    connect(tray_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Other reasons, such as a double or middle click, do nothing here. The pointer's
                // position goes along for trays that report an empty geometry.
                if (reason == QSystemTrayIcon::Trigger)
                    togglePanel(tray_->geometry(), QCursor::pos());
            });

    // Our own main window taking the focus is a focus change too (the panel was already
    // inactive when a lock's grab came first).
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        // A null window, from focus leaving the program or from a grab, is left to
        // panelActiveChanged(), which can tell the two apart.
        if (panel_ && panel_->isVisible() && focused && focused != panel_.get())
            panel_->hide();
    });

    connect(&blocker_, &KeyboardBlocker::isLockedChanged, this, &TrayItem::updateIcon);
    connect(&appearance_, &SystemAppearance::changed, this, [this] {
        shownIcon_.clear(); // the ink changed: draw again
        updateIcon();
    });
    updateIcon();
}

// closedPanel_ is a QPointer: if the main loop has already deleted the window it is null, and
// deleting it does nothing.
TrayItem::~TrayItem() {
    // Before the QML engine goes: a closed panel may still wait for the main loop.
    delete closedPanel_;
    // reset() empties the pointer before it deletes the window, so a slot called during the
    // deletion sees panel_ null and returns.
    panel_.reset();
    aboutWindow_.reset();
    panelComponent_.reset();
    // The tray icon holds a bare pointer to the menu without owning it, so it goes first.
    tray_.reset();
    menu_.reset();
}

bool TrayItem::show() {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    tray_->show();
    return true;
}

QString TrayItem::symbolName() const {
    return blocker_.isLocked() ? QStringLiteral("keyboard.badge.xmark")
                               : QStringLiteral("keyboard");
}

QString TrayItem::iconName() const {
    return QStringLiteral(PULCRO_APP_ID) +
           (blocker_.isLocked() ? QStringLiteral("-locked-symbolic") : QStringLiteral("-symbolic"));
}

QColor TrayItem::panelInk(const QString& currentDesktops, ColorScheme scheme) {
    // GNOME's top bar (and the shells built on it) is dark in light mode too.
    static const QStringList darkBars = {QStringLiteral("GNOME"), QStringLiteral("ubuntu"),
                                         QStringLiteral("Unity"), QStringLiteral("Pantheon")};
    // The variable may list several names: "ubuntu:GNOME" is split in two, and the first already
    // gives white whatever the scheme. Without a match the scheme decides.
    for (const QString& d : currentDesktops.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (darkBars.contains(d, Qt::CaseInsensitive))
            return QColor(0xff, 0xff, 0xff);
    }
    // Elsewhere the panel follows the desktop's appearance.
    return scheme == ColorScheme::dark ? QColor(0xff, 0xff, 0xff) : QColor(0x2e, 0x34, 0x36);
}

void TrayItem::updateIcon() {
    const QString name = iconName();
    // Only the lock state alters the name, so a caller with another reason to redraw must clear
    // shownIcon_ first.
    if (name == shownIcon_)
        return;
    shownIcon_ = name;
    const auto file = resources_.resourcePath(name.toStdString(), "svg", "icons");
    const QColor ink =
        panelInk(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), appearance_.colorScheme());
    // QIcon takes ownership of the engine. If the resource is not found, the name is still passed
    // on for panels that look it up.
    tray_->setIcon(
        QIcon(new TrayIconEngine(name, file ? QString::fromStdString(*file) : QString(), ink)));
    emit iconChanged();
}

QQuickWindow* TrayItem::makePanel() {
    // An open panel is returned as it is. A failed load is final: panelFailed_ makes later calls
    // return null without another try.
    if (panel_ || panelFailed_)
        return panel_.get();
    QElapsedTimer made;
    made.start();
    if (!panelComponent_) {
        panelComponent_ = std::make_unique<QQmlComponent>(
            &engine_, QUrl(QStringLiteral("qrc:/Pulcro/menu/MenuBarPanel.qml")));
    }
    const QVariantMap properties{
        {QStringLiteral("blocker"), QVariant::fromValue<QObject*>(&blocker_)},
        {QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings_)},
        {QStringLiteral("theme"), QVariant::fromValue<QObject*>(&palette_)},
        {QStringLiteral("panel"), QVariant::fromValue<QObject*>(panelModel_.get())},
        {QStringLiteral("updater"), QVariant::fromValue<QObject*>(&updater_)}};
    // The properties are set during creation, so bindings already find these objects when they are
    // first evaluated.
    QObject* object = panelComponent_->createWithInitialProperties(properties);
    auto* window = qobject_cast<QQuickWindow*>(object);
    // The cast gives null for a failed load and for a root object that is no window; only the
    // second leaves something to delete.
    if (!window) {
        delete object;
        panelFailed_ = true;
        return nullptr;
    }
    panel_.reset(window);
    connect(window, &QWindow::visibleChanged, this, &TrayItem::panelVisibleChanged);
    connect(window, &QWindow::activeChanged, this, &TrayItem::panelActiveChanged);
    connect(window, &QWindow::heightChanged, this, &TrayItem::panelHeightChanged);
    lastCreationMs_ = static_cast<double>(made.nsecsElapsed()) / 1e6;
    return window;
}

void TrayItem::panelHeightChanged() {
    if (!panel_ || !panel_->isVisible() || anchorArea_.isEmpty())
        return;
    // For an icon above whose top the panel hangs, a new height means a new top: with the icon's
    // top at 1040 and a height of 300, y is 1040 - 4 - 300 = 736, and growing to 340 gives 696, so
    // the lower edge stays at 1036.
    const QRect wanted = panelGeometry(anchorIcon_, anchorPoint_, panel_->size(), anchorArea_);
    if (wanted.topLeft() != panel_->position())
        panel_->setPosition(wanted.topLeft());
}

void TrayItem::panelVisibleChanged() {
    if (!panel_ || panel_->isVisible())
        return;
    // Every hide not made by togglePanel() counts as a loss of focus and starts the guard time.
    if (!hidingByClick_)
        hiddenByFocusLoss_.start();
    // Closed: the window and its items go once back in the main loop (this is its own signal);
    // the next opening makes new ones.
    closedPanel_ = panel_.release();
    closedPanel_->deleteLater();
}

bool TrayItem::focusStaysOnPanel() const {
    // A keyboard grab (ours, when a lock starts from the panel) tells the window it lost the
    // focus, yet the X input focus stays where it was.
    const std::uint32_t focus = workspace_.keyboardFocusWindow();
    return focus != 0 && panel_ && focus == panel_->winId();
}

void TrayItem::panelActiveChanged() {
    // Only a visible panel that has lost its focus goes on from here; gaining the focus changes
    // nothing.
    if (!panel_ || panel_->isActive() || !panel_->isVisible())
        return;
    if (focusStaysOnPanel())
        return;
    panel_->hide();
}

void TrayItem::togglePanel(const QRect& iconGeometry, const QPoint& anchor) {
    if (panel_ && panel_->isVisible()) {
        // hide() emits visibleChanged before it returns, so the flag is needed only around this
        // call. It keeps the guard timer from starting, and this close does not hold back the next
        // click.
        hidingByClick_ = true;
        panel_->hide();
        hidingByClick_ = false;
        return;
    }
    if (!clickOpensPanel())
        return;
    showPanel(iconGeometry, anchor);
}

bool TrayItem::clickOpensPanel() const {
    // An invalid timer means no focus loss so far, so the click opens. After one, a click at 120
    // ms is ignored and one at 300 ms opens the panel.
    return !hiddenByFocusLoss_.isValid() || hiddenByFocusLoss_.elapsed() >= kReopenGuardMs;
}

void TrayItem::showPanel(const QRect& iconGeometry, const QPoint& anchor) {
    QQuickWindow* window = makePanel();
    if (!window)
        return;
    const QPoint probe = iconGeometry.isEmpty() ? anchor : iconGeometry.center();
    // No screen is found for a point outside all of them. The primary screen then serves, or a
    // fixed rectangle if there is none either.
    QScreen* screen = QGuiApplication::screenAt(probe);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    // Stored before show(), because a height change while the window appears already needs them in
    // panelHeightChanged().
    anchorIcon_ = iconGeometry;
    anchorPoint_ = anchor;
    anchorArea_ = available;
    const QSize size(window->width(), window->height());
    window->setGeometry(panelGeometry(iconGeometry, anchor, size, available));
    window->show();
    window->raise();
    window->requestActivate();
}

QRect TrayItem::panelGeometry(const QRect& iconGeometry, const QPoint& anchor,
                              const QSize& panelSize, const QRect& available) {
    const QRect icon = iconGeometry.isEmpty() ? QRect(anchor, QSize(1, 1)) : iconGeometry;
    const bool below = icon.center().y() < available.center().y();
    int x = icon.center().x() - panelSize.width() / 2;
    // QRect::bottom() is top + height - 1, hence the extra 1. An icon at y 0 with height 24 has
    // bottom 23, so the panel starts at 23 + 1 + 4 = 28.
    int y = below ? icon.bottom() + 1 + kPanelGap : icon.top() - kPanelGap - panelSize.height();
    // qMax keeps the upper bound from falling below the lower one when the panel is wider than the
    // area; it then starts at the left edge. With an area from 0 to 1919 and a width of 360, an
    // icon centred at 1900 asks for x 1720 and gets 1560.
    x = qBound(available.left(), x,
               qMax(available.left(), available.right() + 1 - panelSize.width()));
    y = qBound(available.top(), y,
               qMax(available.top(), available.bottom() + 1 - panelSize.height()));
    return QRect(QPoint(x, y), panelSize);
}

void TrayItem::showAbout() {
    // A failed load leaves aboutWindow_ null, so the next call tries again, unlike makePanel().
    if (!aboutWindow_) {
        QQmlComponent component(&engine_,
                                QUrl(QStringLiteral("qrc:/Pulcro/about/AboutWindow.qml")));
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue<QObject*>(aboutModel_.get())},
             {QStringLiteral("theme"), QVariant::fromValue<QObject*>(&palette_)}});
        auto* window = qobject_cast<QQuickWindow*>(object);
        if (!window) {
            delete object;
            return;
        }
        aboutWindow_.reset(window);
    }
    aboutWindow_->show();
    aboutWindow_->raise();
    aboutWindow_->requestActivate();
}

} // namespace pulcro
