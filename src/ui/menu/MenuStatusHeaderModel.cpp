#include "MenuStatusHeaderModel.h"

namespace pulcro {

MenuStatusHeaderModel::MenuStatusHeaderModel(QObject* parent) : QObject(parent) {}

void MenuStatusHeaderModel::setBlocker(KeyboardBlocker* blocker) {
    if (blocker_ == blocker)
        return;
    if (blocker_)
        disconnect(blocker_, nullptr, this, nullptr);
    blocker_ = blocker;
    if (blocker_) {
        for (auto signal :
             {&KeyboardBlocker::isLockedChanged, &KeyboardBlocker::cleanedKeysChanged,
              &KeyboardBlocker::requiredKeysChanged, &KeyboardBlocker::progressChanged,
              &KeyboardBlocker::lockRefusalChanged, &KeyboardBlocker::isTakingLockChanged})
            connect(blocker_, signal, this, &MenuStatusHeaderModel::changed);
    }
    emit blockerChanged();
    emit changed();
}

bool MenuStatusHeaderModel::isLocked() const {
    return blocker_ && blocker_->isLocked();
}

bool MenuStatusHeaderModel::hasCleanedKeys() const {
    return blocker_ && !blocker_->cleanedKeys().empty();
}

QString MenuStatusHeaderModel::title() const {
    return isLocked() ? tr("Teclado bloqueado") : tr("Teclado activo");
}

QString MenuStatusHeaderModel::symbol() const {
    return isLocked() ? QStringLiteral("keyboard.badge.xmark") : QStringLiteral("keyboard");
}

bool MenuStatusHeaderModel::showsRefusal() const {
    return blocker_ && !isLocked() && !blocker_->lockRefusal().isEmpty();
}

QString MenuStatusHeaderModel::subtitle() const {
    if (isLocked())
        return tr("Esc × 3 para desbloquear");
    // "Esperando permiso…" while the lock is being taken.
    if (blocker_ && blocker_->isTakingLock())
        return blocker_->statusDetail();
    if (showsRefusal())
        return blocker_->lockRefusal();
    if (hasCleanedKeys())
        return QString();
    return tr("Listo para limpiar");
}

bool MenuStatusHeaderModel::showsCount() const {
    return !isLocked() && !(blocker_ && blocker_->isTakingLock()) && !showsRefusal() &&
           hasCleanedKeys();
}

QString MenuStatusHeaderModel::countLabel() const {
    return tr("Limpieza");
}

QString MenuStatusHeaderModel::countText() const {
    if (!blocker_)
        return QStringLiteral("0/0");
    return QStringLiteral("%1/%2")
        .arg(static_cast<qlonglong>(blocker_->cleanedRequiredCount()))
        .arg(static_cast<qlonglong>(blocker_->requiredKeyCount()));
}

bool MenuStatusHeaderModel::showsProgress() const {
    return hasCleanedKeys();
}

double MenuStatusHeaderModel::progress() const {
    return blocker_ ? blocker_->progress() : 0.0;
}

QString MenuStatusHeaderModel::subtitleLine() const {
    return showsCount() ? countLabel() + QLatin1Char(' ') + countText() : subtitle();
}

void MenuStatusHeaderModel::setTheme(ThemePalette* theme) {
    if (theme_ == theme)
        return;
    if (theme_)
        disconnect(theme_, nullptr, this, nullptr);
    theme_ = theme;
    if (theme_)
        connect(theme_, &ThemePalette::paletteChanged, this, &MenuStatusHeaderModel::changed);
    emit themeChanged();
    emit changed();
}

QColor MenuStatusHeaderModel::stateColor() const {
    if (!theme_)
        return {};
    return isLocked() ? theme_->red() : theme_->green();
}

} // namespace pulcro
