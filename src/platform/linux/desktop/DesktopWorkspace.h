#pragma once

#include "i18n/Translations.h"
#include "platform/ResourceLocator.h"
#include "platform/Workspace.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace pulcro {

// The desktop side of the program: the keyboard settings of the running desktop, Pulcro's own
// help page on input access, and bringing its windows to the front. No rating prompt on Linux.
// Programs are started with fixed argument lists, never through a shell. Main thread only.
class DesktopWorkspace final : public Workspace {
public:
    struct Command {
        QString program; // absolute path
        QStringList arguments;
    };
    // Finds an installed program by name; an empty text when it is not installed.
    using ProgramFinder = std::function<QString(const QString& name)>;

    explicit DesktopWorkspace(const ResourceLocator& resources);

    void openSettings(SettingsLocation location) override;
    // The keyboard location where a known settings program is installed, the accessibility one
    // and the privacy note where the help page is.
    bool canOpenSettings(SettingsLocation location) const override;
    // Whether a request to open location at now opens it: not when the same location was opened
    // less than two seconds before (the lock's permission prompt that follows a click on
    // "Abrir Configuración del Sistema" asks for the same page). Records the opening.
    bool takeOpening(SettingsLocation location, std::chrono::steady_clock::time_point now);
    void activateApplication() override;
    // The X input focus in an X11 session; 0 elsewhere (Wayland does not say).
    std::uint64_t keyboardFocusWindow() const override;
    // Distributions offer no rating prompt: the views leave out their "Evaluar Pulcro" entries.
    bool canRequestReview() const override { return false; }
    void requestReview() override {}

    // The keyboard settings program for a desktop named as in XDG_CURRENT_DESKTOP (a
    // colon-separated list): that desktop's own first, then any other installed one.
    static std::optional<Command> keyboardSettingsCommand(const QString& currentDesktops,
                                                          const ProgramFinder& find);
    // The help page that explains input access on this system, if it is installed: in the
    // language given ("en", "es"), else in English, else in the source language.
    std::optional<QString>
    accessibilityHelpPage(const QString& language = Translations::current()) const;

private:
    const ResourceLocator& resources_;
    std::optional<std::chrono::steady_clock::time_point> lastOpened_[3];
};

} // namespace pulcro
