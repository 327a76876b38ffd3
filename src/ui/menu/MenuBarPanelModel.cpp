#include "MenuBarPanelModel.h"

#include "model/SettingsKeys.h"
#include "platform/Workspace.h"
#include "sound/KeySound.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTimer>
#include <QVariantMap>

namespace pulcro {

namespace {

int indexOfRaw(const QVariantList& choices, const QString& raw) {
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].toMap().value(QStringLiteral("raw")).toString() == raw)
            return i;
    }
    return -1;
}

QString displayNameAt(const QVariantList& choices, int index) {
    if (index < 0 || index >= choices.size())
        return QString();
    return choices[index].toMap().value(QStringLiteral("displayName")).toString();
}

} // namespace

// The rows' ids are the object names their items carry in the panel.
namespace rowid {
constexpr const char* header = "menuHeader";
constexpr const char* lock = "menuLockRow";
constexpr const char* permission = "menuPermissionRow";
constexpr const char* options = "menuOptionsSection";
constexpr const char* trackpad = "menuTrackpadRow";
constexpr const char* sound = "menuSoundRow";
constexpr const char* soundType = "menuSoundTypeRow";
constexpr const char* volume = "menuVolumeRow";
constexpr const char* appearance = "menuAppearanceSection";
constexpr const char* chassis = "menuChassisRow";
constexpr const char* keyStyle = "menuKeyStyleRow";
constexpr const char* review = "menuReviewRow";
constexpr const char* update = "menuUpdateRow";
constexpr const char* quit = "menuQuitRow";
} // namespace rowid

MenuBarPanelModel::MenuBarPanelModel(KeyboardBlocker& blocker, SettingsStore& settings,
                                     ThemePalette& theme, Workspace& workspace, QObject* parent)
    : QObject(parent), blocker_(blocker), settings_(settings), theme_(theme),
      workspace_(workspace) {
    // What only the header shows (the cleaned keys and the progress, a refusal) changes with
    // every press of a lock: it updates the header row alone.
    connect(&header_, &MenuStatusHeaderModel::changed, this, [this] {
        if (!panelRows_.isEmpty())
            static_cast<MenuRow*>(panelRows_.front())->update(headerRow());
        emit changed();
    });
    header_.setBlocker(&blocker_);
    for (auto signal :
         {&KeyboardBlocker::isLockedChanged, &KeyboardBlocker::isTakingLockChanged,
          &KeyboardBlocker::hasPermissionChanged, &KeyboardBlocker::blockTrackpadChanged,
          &KeyboardBlocker::keySoundEnabledChanged, &KeyboardBlocker::selectedKeySoundChanged,
          &KeyboardBlocker::keySoundVolumeChanged})
        connect(&blocker_, signal, this, &MenuBarPanelModel::compositionChanged);
    connect(&settings_, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(settings::menuOptionsOpen) ||
            key == QLatin1String(settings::menuAppearanceOpen))
            compositionChanged();
    });
    connect(&theme_, &ThemePalette::choicesChanged, this, &MenuBarPanelModel::compositionChanged);
    connect(&theme_, &ThemePalette::paletteChanged, this, &MenuBarPanelModel::compositionChanged);
    for (const MenuRowEntry& row : composition())
        panelRows_.append(new MenuRow(row, this));
}

void MenuBarPanelModel::compositionChanged() {
    refreshRows();
    emit changed();
}

void MenuBarPanelModel::setHasUpdateController(bool value) {
    if (hasUpdateController_ == value)
        return;
    hasUpdateController_ = value;
    compositionChanged();
}

void MenuBarPanelModel::setCanCheckForUpdates(bool value) {
    if (canCheckForUpdates_ == value)
        return;
    canCheckForUpdates_ = value;
    compositionChanged();
}

bool MenuBarPanelModel::optionsOpen() const {
    return settings_.readBool(QLatin1String(settings::menuOptionsOpen))
        .value_or(settings::menuOptionsOpen.fallback);
}

void MenuBarPanelModel::setOptionsOpen(bool open) {
    if (optionsOpen() != open)
        settings_.writeBool(QLatin1String(settings::menuOptionsOpen), open);
}

bool MenuBarPanelModel::appearanceOpen() const {
    return settings_.readBool(QLatin1String(settings::menuAppearanceOpen))
        .value_or(settings::menuAppearanceOpen.fallback);
}

void MenuBarPanelModel::setAppearanceOpen(bool open) {
    if (appearanceOpen() != open)
        settings_.writeBool(QLatin1String(settings::menuAppearanceOpen), open);
}

bool MenuBarPanelModel::isLocked() const {
    return blocker_.isLocked();
}

QString MenuBarPanelModel::lockTitle() const {
    if (blocker_.isTakingLock())
        return tr("Cancelar");
    return isLocked() ? tr("Desbloquear teclado") : tr("Bloquear teclado");
}

QString MenuBarPanelModel::lockSymbol() const {
    if (blocker_.isTakingLock())
        return QStringLiteral("xmark.circle");
    return isLocked() ? QStringLiteral("lock.open.fill") : QStringLiteral("lock.fill");
}

QColor MenuBarPanelModel::lockTint() const {
    return isLocked() ? theme_.red() : accentColor();
}

bool MenuBarPanelModel::showsPermissionWarning() const {
    return !blocker_.hasPermission();
}

bool MenuBarPanelModel::showsSections() const {
    return !isLocked();
}

bool MenuBarPanelModel::showsSoundRows() const {
    return blocker_.keySoundEnabled();
}

QVariantList MenuBarPanelModel::soundChoices() const {
    QVariantList out;
    for (KeySound sound : kAllKeySounds) {
        out.append(QVariantMap{{QStringLiteral("raw"), QString::fromLatin1(rawValue(sound))},
                               {QStringLiteral("displayName"), displayName(sound)}});
    }
    return out;
}

int MenuBarPanelModel::soundIndex() const {
    return indexOfRaw(soundChoices(), blocker_.selectedKeySoundRaw());
}

int MenuBarPanelModel::chassisIndex() const {
    return indexOfRaw(theme_.chassisChoices(), theme_.chassisColorRaw());
}

int MenuBarPanelModel::keyboardStyleIndex() const {
    return indexOfRaw(theme_.keyboardStyleChoices(), theme_.keyboardStyleRaw());
}

QColor MenuBarPanelModel::backgroundColor() const {
    return theme_.panelBackgroundColor();
}

QColor MenuBarPanelModel::accentColor() const {
    return theme_.accentColor();
}

bool MenuBarPanelModel::showsReviewRow() const {
    return workspace_.canRequestReview();
}

void MenuBarPanelModel::requestReview() {
    workspace_.requestReview();
}

void MenuBarPanelModel::toggleLock() {
    blocker_.toggleLock();
}

void MenuBarPanelModel::panelShown() {
    const int generation = ++shownGeneration_;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == shownGeneration_)
            blocker_.refreshPermission(false);
    });
}

void MenuBarPanelModel::panelHidden() {
    ++shownGeneration_;
}

MenuRowEntry MenuBarPanelModel::headerRow() const {
    return {.kind = MenuRowEntry::Kind::header,
            .title = header_.title(),
            .symbol = header_.symbol(),
            .state = header_.subtitleLine(),
            .id = QString::fromLatin1(rowid::header)};
}

std::vector<MenuRowEntry> MenuBarPanelModel::composition() const {
    using Kind = MenuRowEntry::Kind;
    const auto divider = [](bool shown) {
        return MenuRowEntry{.kind = Kind::divider, .shown = shown};
    };
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    const auto openClosed = [](bool open) {
        return open ? QStringLiteral("open") : QStringLiteral("closed");
    };
    // Each value once: several rows show the same one.
    const bool sections = showsSections();
    const bool soundRows = showsSoundRows();
    const bool permissionWarning = showsPermissionWarning();
    const bool actionGroup = showsActionGroup();
    const bool optionsAreOpen = optionsOpen();
    const bool appearanceIsOpen = appearanceOpen();
    const QVariantList sounds = soundChoices();
    const QVariantList chassis = theme_.chassisChoices();
    const QVariantList keyStyles = theme_.keyboardStyleChoices();
    const int soundAt = indexOfRaw(sounds, blocker_.selectedKeySoundRaw());
    const int chassisAt = indexOfRaw(chassis, theme_.chassisColorRaw());
    const int keyStyleAt = indexOfRaw(keyStyles, theme_.keyboardStyleRaw());

    std::vector<MenuRowEntry> out;
    out.push_back(headerRow());
    out.push_back(divider(true));
    out.push_back({.kind = Kind::lock,
                   .title = lockTitle(),
                   .symbol = lockSymbol(),
                   .id = QString::fromLatin1(rowid::lock),
                   .tint = lockTint()});
    out.push_back(divider(permissionWarning));
    out.push_back({.kind = Kind::action,
                   .title = tr("Acceso al teclado requerido"),
                   .symbol = QStringLiteral("exclamationmark.triangle.fill"),
                   .id = QString::fromLatin1(rowid::permission),
                   .shown = permissionWarning,
                   .tint = theme_.orange()});
    out.push_back(divider(sections));
    out.push_back({.kind = Kind::section,
                   .title = tr("OPCIONES"),
                   .symbol = QStringLiteral("slider.horizontal.3"),
                   .state = openClosed(optionsAreOpen),
                   .id = QString::fromLatin1(rowid::options),
                   .shown = sections,
                   .on = optionsAreOpen,
                   .rows = {
                       {.kind = Kind::toggle,
                        .title = tr("Bloquear trackpad"),
                        .symbol = QStringLiteral("hand.point.up.left"),
                        .state = onOff(blocker_.blockTrackpad()),
                        .id = QString::fromLatin1(rowid::trackpad),
                        .on = blocker_.blockTrackpad()},
                       {.kind = Kind::toggle,
                        .title = tr("Sonido de teclas"),
                        .symbol = QStringLiteral("speaker.wave.2"),
                        .state = onOff(soundRows),
                        .id = QString::fromLatin1(rowid::sound),
                        .on = soundRows},
                       {.kind = Kind::control,
                        .title = tr("Tipo de sonido"),
                        .symbol = QStringLiteral("music.note"),
                        .state = displayNameAt(sounds, soundAt),
                        .id = QString::fromLatin1(rowid::soundType),
                        .shown = soundRows,
                        .control = QStringLiteral("picker"),
                        .controlId = QStringLiteral("soundPicker"),
                        .choices = sounds,
                        .currentIndex = soundAt},
                       {.kind = Kind::control,
                        .title = tr("Volumen"),
                        .symbol = QStringLiteral("speaker.wave.1"),
                        .state = QString::number(blocker_.keySoundVolume(), 'f', 2),
                        .id = QString::fromLatin1(rowid::volume),
                        .shown = soundRows,
                        .control = QStringLiteral("slider"),
                        .controlId = QStringLiteral("volumeSlider"),
                        .value = blocker_.keySoundVolume()},
                   }});
    out.push_back(divider(sections));
    out.push_back({.kind = Kind::section,
                   .title = tr("APARIENCIA"),
                   .symbol = QStringLiteral("paintpalette"),
                   .state = openClosed(appearanceIsOpen),
                   .id = QString::fromLatin1(rowid::appearance),
                   .shown = sections,
                   .on = appearanceIsOpen,
                   .rows = {
                       {.kind = Kind::control,
                        .title = tr("Color del chasis"),
                        .symbol = QStringLiteral("laptopcomputer"),
                        .state = displayNameAt(chassis, chassisAt),
                        .id = QString::fromLatin1(rowid::chassis),
                        .control = QStringLiteral("picker"),
                        .controlId = QStringLiteral("chassisPicker"),
                        .choices = chassis,
                        .currentIndex = chassisAt},
                       {.kind = Kind::control,
                        .title = tr("Teclas"),
                        .symbol = QStringLiteral("keyboard"),
                        .state = displayNameAt(keyStyles, keyStyleAt),
                        .id = QString::fromLatin1(rowid::keyStyle),
                        .control = QStringLiteral("picker"),
                        .controlId = QStringLiteral("keyStylePicker"),
                        .choices = keyStyles,
                        .currentIndex = keyStyleAt},
                   }});
    // The action group and its divider only when it holds a row.
    out.push_back(divider(actionGroup));
    out.push_back({.kind = Kind::group,
                   .shown = actionGroup,
                   .rows = {
                       {.kind = Kind::action,
                        .title = tr("Evaluar Pulcro"),
                        .symbol = QStringLiteral("star.fill"),
                        .id = QString::fromLatin1(rowid::review),
                        .shown = showsReviewRow(),
                        .tint = theme_.yellow()},
                       {.kind = Kind::action,
                        .title = tr("Buscar actualizaciones…"),
                        .symbol = QStringLiteral("arrow.down.circle"),
                        .enabled = canCheckForUpdates_,
                        .id = QString::fromLatin1(rowid::update),
                        .shown = showsUpdateRow(),
                        .tint = theme_.secondaryLabel()},
                   }});
    out.push_back(divider(true));
    out.push_back({.kind = Kind::quit,
                   .title = tr("Salir de Pulcro"),
                   .symbol = QStringLiteral("power"),
                   .id = QString::fromLatin1(rowid::quit)});
    return out;
}

std::vector<MenuRowEntry> MenuBarPanelModel::rows() const {
    using Kind = MenuRowEntry::Kind;
    std::vector<MenuRowEntry> out;
    const auto add = [&out](const MenuRowEntry& row) { out.push_back(withoutRows(row)); };
    for (const MenuRowEntry& row : composition()) {
        if (!row.shown)
            continue;
        // A section lists its rows only while open; the action group is its rows.
        if (row.kind != Kind::group)
            add(row);
        if (row.kind == Kind::group || (row.kind == Kind::section && row.on)) {
            for (const MenuRowEntry& child : row.rows) {
                if (child.shown)
                    add(child);
            }
        }
    }
    return out;
}

void MenuBarPanelModel::refreshRows() {
    const std::vector<MenuRowEntry> now = composition();
    for (qsizetype i = 0; i < panelRows_.size() && std::size_t(i) < now.size(); ++i)
        static_cast<MenuRow*>(panelRows_[i])->update(now[std::size_t(i)]);
}

void MenuBarPanelModel::activateRow(const QString& id) {
    if (id == QLatin1String(rowid::lock))
        toggleLock();
    else if (id == QLatin1String(rowid::permission))
        blocker_.openInputAccessSettings();
    else if (id == QLatin1String(rowid::review))
        requestReview();
    else if (id == QLatin1String(rowid::update))
        emit updateCheckRequested();
}

void MenuBarPanelModel::setRowOn(const QString& id, bool on) {
    if (id == QLatin1String(rowid::trackpad))
        blocker_.setBlockTrackpad(on);
    else if (id == QLatin1String(rowid::sound))
        blocker_.setKeySoundEnabled(on);
    else if (id == QLatin1String(rowid::options))
        setOptionsOpen(on);
    else if (id == QLatin1String(rowid::appearance))
        setAppearanceOpen(on);
}

void MenuBarPanelModel::pickRow(const QString& id, const QString& raw) {
    if (id == QLatin1String(rowid::soundType))
        blocker_.setSelectedKeySoundRaw(raw);
    else if (id == QLatin1String(rowid::chassis))
        theme_.setChassisColorRaw(raw);
    else if (id == QLatin1String(rowid::keyStyle))
        theme_.setKeyboardStyleRaw(raw);
}

void MenuBarPanelModel::setRowValue(const QString& id, double value) {
    if (id == QLatin1String(rowid::volume))
        blocker_.setKeySoundVolume(value);
}

} // namespace pulcro
