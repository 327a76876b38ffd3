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

MenuBarPanelModel::MenuBarPanelModel(KeyboardBlocker& blocker, SettingsStore& settings,
                                     ThemePalette& theme, Workspace& workspace, QObject* parent)
    : QObject(parent), blocker_(blocker), settings_(settings), theme_(theme),
      workspace_(workspace) {
    connect(&header_, &MenuStatusHeaderModel::changed, this, &MenuBarPanelModel::changed);
    header_.setBlocker(&blocker_);
    for (auto signal :
         {&KeyboardBlocker::isLockedChanged, &KeyboardBlocker::hasPermissionChanged,
          &KeyboardBlocker::blockTrackpadChanged, &KeyboardBlocker::keySoundEnabledChanged,
          &KeyboardBlocker::selectedKeySoundChanged, &KeyboardBlocker::keySoundVolumeChanged})
        connect(&blocker_, signal, this, &MenuBarPanelModel::changed);
    connect(&settings_, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(settings::menuOptionsOpen) ||
            key == QLatin1String(settings::menuAppearanceOpen))
            emit changed();
    });
    connect(&theme_, &ThemePalette::choicesChanged, this, &MenuBarPanelModel::changed);
    connect(&theme_, &ThemePalette::paletteChanged, this, &MenuBarPanelModel::changed);
}

void MenuBarPanelModel::setHasUpdateController(bool value) {
    if (hasUpdateController_ == value)
        return;
    hasUpdateController_ = value;
    emit changed();
}

void MenuBarPanelModel::setCanCheckForUpdates(bool value) {
    if (canCheckForUpdates_ == value)
        return;
    canCheckForUpdates_ = value;
    emit changed();
}

bool MenuBarPanelModel::optionsOpen() const {
    return settings_.readBool(QLatin1String(settings::menuOptionsOpen)).value_or(true);
}

void MenuBarPanelModel::setOptionsOpen(bool open) {
    if (optionsOpen() != open)
        settings_.writeBool(QLatin1String(settings::menuOptionsOpen), open);
}

bool MenuBarPanelModel::appearanceOpen() const {
    return settings_.readBool(QLatin1String(settings::menuAppearanceOpen)).value_or(false);
}

void MenuBarPanelModel::setAppearanceOpen(bool open) {
    if (appearanceOpen() != open)
        settings_.writeBool(QLatin1String(settings::menuAppearanceOpen), open);
}

bool MenuBarPanelModel::isLocked() const {
    return blocker_.isLocked();
}

QString MenuBarPanelModel::lockTitle() const {
    return isLocked() ? tr("Desbloquear teclado") : tr("Bloquear teclado");
}

QString MenuBarPanelModel::lockSymbol() const {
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
    const bool dark = theme_.isDarkAppearance();
    return dark ? QColor::fromRgbF(0.16f, 0.16f, 0.17f) : QColor::fromRgbF(0.95f, 0.95f, 0.96f);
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
    if (blocker_.isLocked())
        blocker_.unlock();
    else
        blocker_.lock();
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

std::vector<MenuRowEntry> MenuBarPanelModel::rows() const {
    using Kind = MenuRowEntry::Kind;
    std::vector<MenuRowEntry> out;
    const auto divider = [&out] { out.push_back({Kind::divider, {}, {}, true, {}}); };
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };

    out.push_back({Kind::header, header_.title(), header_.symbol(), true, header_.subtitleLine()});
    divider();
    out.push_back({Kind::lock, lockTitle(), lockSymbol(), true, {}});
    if (showsPermissionWarning()) {
        divider();
        out.push_back({Kind::action,
                       tr("Accesibilidad requerida"),
                       QStringLiteral("exclamationmark.triangle.fill"),
                       true,
                       {}});
    }
    if (showsSections()) {
        divider();
        out.push_back({Kind::section, tr("OPCIONES"), QStringLiteral("slider.horizontal.3"), true,
                       optionsOpen() ? QStringLiteral("open") : QStringLiteral("closed")});
        if (optionsOpen()) {
            out.push_back({Kind::toggle, tr("Bloquear trackpad"),
                           QStringLiteral("hand.point.up.left"), true,
                           onOff(blocker_.blockTrackpad())});
            out.push_back({Kind::toggle, tr("Sonido de teclas"), QStringLiteral("speaker.wave.2"),
                           true, onOff(showsSoundRows())});
            if (showsSoundRows()) {
                out.push_back({Kind::control, tr("Tipo de sonido"), QStringLiteral("music.note"),
                               true, displayNameAt(soundChoices(), soundIndex())});
                out.push_back({Kind::control, tr("Volumen"), QStringLiteral("speaker.wave.1"), true,
                               QString::number(blocker_.keySoundVolume(), 'f', 2)});
            }
        }
        divider();
        out.push_back({Kind::section, tr("APARIENCIA"), QStringLiteral("paintpalette"), true,
                       appearanceOpen() ? QStringLiteral("open") : QStringLiteral("closed")});
        if (appearanceOpen()) {
            out.push_back({Kind::control, tr("Color del Mac"), QStringLiteral("laptopcomputer"),
                           true, displayNameAt(theme_.chassisChoices(), chassisIndex())});
            out.push_back({Kind::control, tr("Teclas"), QStringLiteral("keyboard"), true,
                           displayNameAt(theme_.keyboardStyleChoices(), keyboardStyleIndex())});
        }
    }
    // The action group and its divider only when it holds a row.
    if (showsActionGroup())
        divider();
    if (showsReviewRow())
        out.push_back({Kind::action, tr("Evaluar Pulcro"), QStringLiteral("star.fill"), true, {}});
    if (showsUpdateRow()) {
        out.push_back({Kind::action,
                       tr("Buscar actualizaciones…"),
                       QStringLiteral("arrow.down.circle"),
                       canCheckForUpdates_,
                       {}});
    }
    divider();
    out.push_back({Kind::quit, tr("Salir de Pulcro"), QStringLiteral("power"), true, {}});
    return out;
}

} // namespace pulcro
