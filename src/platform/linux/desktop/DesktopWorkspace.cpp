#include "DesktopWorkspace.h"

#include "platform/linux/x11/X11Session.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>

namespace pulcro {

namespace {

struct KeyboardSettings {
    QStringList desktops; // XDG_CURRENT_DESKTOP entries, compared without case
    const char* program;
    QStringList arguments;
};

const std::vector<KeyboardSettings>& keyboardSettingsTable() {
    static const std::vector<KeyboardSettings> table = {
        {{"GNOME", "Unity", "ubuntu", "Budgie", "Pantheon"}, "gnome-control-center", {"keyboard"}},
        {{"KDE"}, "systemsettings", {"kcm_keyboard"}},
        {{"KDE"}, "systemsettings5", {"kcm_keyboard"}},
        {{"XFCE"}, "xfce4-keyboard-settings", {}},
        {{"MATE"}, "mate-keyboard-properties", {}},
        {{"X-Cinnamon", "Cinnamon"}, "cinnamon-settings", {"keyboard"}},
        {{"LXQt"}, "lxqt-config-input", {}},
    };
    return table;
}

} // namespace

DesktopWorkspace::DesktopWorkspace(const ResourceLocator& resources) : resources_(resources) {}

std::optional<DesktopWorkspace::Command>
DesktopWorkspace::keyboardSettingsCommand(const QString& currentDesktops,
                                          const ProgramFinder& find) {
    const QStringList desktops = currentDesktops.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const auto isCurrent = [&](const KeyboardSettings& s) {
        for (const QString& d : desktops) {
            if (s.desktops.contains(d, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    const auto& table = keyboardSettingsTable();
    for (bool current : {true, false}) {
        for (const KeyboardSettings& s : table) {
            if (isCurrent(s) != current)
                continue;
            const QString path = find(QString::fromLatin1(s.program));
            if (!path.isEmpty())
                return Command{path, s.arguments};
        }
    }
    return std::nullopt;
}

std::optional<QString> DesktopWorkspace::accessibilityHelpPage(const QString& language) const {
    // input-access.html is the page in Spanish, the source language; the others name theirs.
    std::vector<std::string> names;
    if (language != QLatin1String("es")) {
        names.push_back("input-access." + language.toStdString());
        names.push_back("input-access.en");
    }
    names.push_back("input-access");
    for (const std::string& name : names) {
        if (const auto path = resources_.resourcePath(name, "html", "help"))
            return QString::fromStdString(*path);
    }
    return std::nullopt;
}

bool DesktopWorkspace::canOpenSettings(SettingsLocation location) const {
    if (location == SettingsLocation::keyboard) {
        return keyboardSettingsCommand(
                   qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                   [](const QString& name) { return QStandardPaths::findExecutable(name); })
            .has_value();
    }
    return accessibilityHelpPage().has_value();
}

bool DesktopWorkspace::takeOpening(SettingsLocation location,
                                   std::chrono::steady_clock::time_point now) {
    auto& last = lastOpened_[static_cast<int>(location)];
    if (last && now - *last < std::chrono::seconds(2))
        return false;
    last = now;
    return true;
}

void DesktopWorkspace::openSettings(SettingsLocation location) {
    if (!takeOpening(location, std::chrono::steady_clock::now()))
        return;
    switch (location) {
    case SettingsLocation::keyboard: {
        // The desktop's name only chooses a row of the table; it never becomes part of a command.
        const auto command = keyboardSettingsCommand(
            qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
            [](const QString& name) { return QStandardPaths::findExecutable(name); });
        if (command)
            QProcess::startDetached(command->program, command->arguments);
        break;
    }
    case SettingsLocation::inputAccess: {
        // An X11 session needs no grant: the page says so and what other sessions need.
        const auto page = accessibilityHelpPage();
        if (page && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QDesktopServices::openUrl(QUrl::fromLocalFile(*page));
        break;
    }
    case SettingsLocation::privacyNote: {
        // The same page, at its section on what Pulcro keeps of what is typed (nothing).
        if (const auto page = accessibilityHelpPage();
            page && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QUrl url = QUrl::fromLocalFile(*page);
            url.setFragment(QStringLiteral("privacy"));
            QDesktopServices::openUrl(url);
        }
        break;
    }
    }
}

std::uint64_t DesktopWorkspace::keyboardFocusWindow() const {
    return X11Session::inputFocusWindow();
}

void DesktopWorkspace::activateApplication() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // One of our windows has the focus (the tray panel, when a lock starts from it): Pulcro is
    // in front already, and taking the focus from that window would close the panel.
    if (QGuiApplication::focusWindow())
        return;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible() && w->flags().testFlag(Qt::Window) && !w->flags().testFlag(Qt::Popup)) {
            w->raise();
            w->requestActivate();
        }
    }
}

} // namespace pulcro
