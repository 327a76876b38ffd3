/*
 * Checks how the Linux desktop workspace chooses what to open and when. The keyboard settings
 * tests pass a desktop list and a lookup function to a static method, so the result does not
 * depend on the programs installed on the machine. The help page tests read the page from the
 * resource directory of the build, or point at a directory that does not exist. Repeated requests
 * are tested with time points handed in by the test, so nothing sleeps.
 */
#include "platform/linux/desktop/DesktopWorkspace.h"
#include "platform/linux/desktop/InstalledResources.h"
#include "platform/linux/evdev/GuardLocator.h"

#include <QFile>
#include <gtest/gtest.h>

#include <set>

namespace pulcro::testing {
namespace {

TEST(DesktopWorkspace, keyboardSettingsOfTheRunningDesktopFirst) {
    // One desktop list with the programs present, and the command expected. A program of nullopt
    // means that no command may come back at all; the arguments are then not compared.
    struct Row {
        const char* name;
        QString desktops;
        std::set<QString> installed;
        std::optional<QString> program;
        QStringList arguments;
    };
    const std::set<QString> all = {"gnome-control-center", "systemsettings",
                                   "xfce4-keyboard-settings", "mate-keyboard-properties",
                                   "cinnamon-settings"};
    // The desktop's own program wins even when all are installed, and the other programs count
    // only when it is missing. For XFCE with just gnome-control-center present, the command
    // becomes gnome-control-center with its own argument, keyboard, so program and arguments must
    // change together.
    const Row rows[] = {
        {"GNOME", "GNOME", all, "gnome-control-center", {"keyboard"}},
        {"Ubuntu's GNOME", "ubuntu:GNOME", all, "gnome-control-center", {"keyboard"}},
        {"KDE", "KDE", all, "systemsettings", {"kcm_keyboard"}},
        {"older KDE",
         "KDE",
         {"systemsettings5", "gnome-control-center"},
         "systemsettings5",
         {"kcm_keyboard"}},
        {"XFCE", "XFCE", all, "xfce4-keyboard-settings", {}},
        {"MATE", "MATE", all, "mate-keyboard-properties", {}},
        {"Cinnamon", "X-Cinnamon", all, "cinnamon-settings", {"keyboard"}},
        {"case does not matter", "xfce", all, "xfce4-keyboard-settings", {}},
        {"desktop's own missing: another one",
         "XFCE",
         {"gnome-control-center"},
         "gnome-control-center",
         {"keyboard"}},
        {"unknown desktop", "i3", {"systemsettings"}, "systemsettings", {"kcm_keyboard"}},
        {"nothing installed", "GNOME", {}, std::nullopt, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stands in for the search for an executable: a full path when the row lists the name, an
        // empty string when it does not. The paths are made up and nothing is run.
        const auto find = [&](const QString& name) {
            return row.installed.count(name) ? "/usr/bin/" + name : QString();
        };
        const auto command = DesktopWorkspace::keyboardSettingsCommand(row.desktops, find);
        // Fatal on a mismatch, because the block below dereferences row.program as soon as there
        // is a command.
        ASSERT_EQ(command.has_value(), row.program.has_value());
        if (command) {
            EXPECT_EQ(command->program, "/usr/bin/" + *row.program);
            EXPECT_EQ(command->arguments, row.arguments);
        }
    }
}

TEST(DesktopWorkspace, desktopNameNeverReachesTheCommand) {
    const auto find = [](const QString& name) { return "/usr/bin/" + name; };
    // Split at the colons, this gives "GNOME;rm -rf ~", "$(reboot)" and "KDE --help". Each holds
    // more than a desktop's name, so a match has to be on the whole entry, and no piece of the
    // text may show up in the program or its arguments.
    const auto command =
        DesktopWorkspace::keyboardSettingsCommand("GNOME;rm -rf ~:$(reboot):KDE --help", find);
    // No entry is matched, so the first installed program of the table is used as it stands.
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->program, "/usr/bin/gnome-control-center");
    EXPECT_EQ(command->arguments, QStringList{"keyboard"});
}

TEST(DesktopWorkspace, accessibilityOpensTheShippedHelpPageInTheLanguageShown) {
    InstalledResources resources(QStringLiteral(PULCRO_RESOURCE_DIR));
    DesktopWorkspace workspace(resources);
    struct Row {
        const char* language;
        const char* htmlLang;
        const char* passwordHeading;
        const char* risk;
    };
    // The language asked for and the lang attribute of the page found are separate columns, so
    // that the fallback shows: de must lead to a page marked en, with the English headings.
    const Row rows[] = {
        {"es", "es", "El diálogo de contraseña", "Riesgo:"},
        {"en", "en", "The password dialog", "Risk:"},
        {"de", "en", "The password dialog", "Risk:"}, // no page of its own: English
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.language);
        const auto page = workspace.accessibilityHelpPage(QString::fromLatin1(r.language));
        ASSERT_TRUE(page.has_value());
        QFile f(*page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<html lang=\"%1\">").arg(r.htmlLang)));
        // What the password dialog is for, the polkit rule that grants it for good (naming the
        // guard's own action), and the input group with its risk.
        EXPECT_TRUE(text.contains("X11"));
        EXPECT_TRUE(text.contains(QString::fromUtf8(r.passwordHeading)));
        // Built from the guard's own constant, so renaming the action without updating the rule
        // shown on the help page fails here.
        EXPECT_TRUE(text.contains(QStringLiteral("action.id == \"%1\"")
                                      .arg(QString::fromLatin1(GuardLocator::kPolkitAction))));
        EXPECT_TRUE(text.contains("<code>input</code>"));
        EXPECT_TRUE(text.contains(QString::fromUtf8(r.risk)));
    }
    // Without a GUI application nothing is opened, and nothing fails.
    workspace.openSettings(SettingsLocation::inputAccess);
    workspace.activateApplication();
}

TEST(DesktopWorkspace, withoutTheHelpPageThereIsNothingToOpen) {
    InstalledResources resources("/nonexistent");
    DesktopWorkspace workspace(resources);
    EXPECT_EQ(workspace.accessibilityHelpPage(), std::nullopt);
    workspace.openSettings(SettingsLocation::inputAccess);
}

TEST(DesktopWorkspace, oneRequestOpensAPageOnceAndTheSameRequestAgainLaterOpensItAgain) {
    InstalledResources resources(QStringLiteral(PULCRO_RESOURCE_DIR));
    DesktopWorkspace workspace(resources);
    using std::chrono::milliseconds;
    // A fixed start, one hour after the clock's epoch, so it cannot be mistaken for a default time
    // point of zero.
    const auto t0 = std::chrono::steady_clock::time_point(std::chrono::hours(1));
    struct Step {
        const char* name;
        SettingsLocation location;
        milliseconds at;
        bool opens;
    };
    // The steps share one workspace and depend on their order. The request at 600 ms repeats the
    // one at 0 and is swallowed; keyboard at 700 ms opens because locations are tracked apart;
    // 2600 ms is late enough to open again; 3200 ms is 600 ms after that and is swallowed. The
    // time during which a repeat is ignored must therefore be longer than 600 ms and no longer
    // than 2600 ms.
    const Step steps[] = {
        {"the click", SettingsLocation::inputAccess, milliseconds(0), true},
        {"the permission prompt right after", SettingsLocation::inputAccess, milliseconds(600),
         false},
        {"another location meanwhile", SettingsLocation::keyboard, milliseconds(700), true},
        {"a new click later", SettingsLocation::inputAccess, milliseconds(2600), true},
        {"its prompt", SettingsLocation::inputAccess, milliseconds(3200), false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(workspace.takeOpening(s.location, t0 + s.at), s.opens);
    }
    // The help page is shipped, so the accessibility entry has something to show.
    EXPECT_TRUE(workspace.canOpenSettings(SettingsLocation::inputAccess));
    EXPECT_FALSE(DesktopWorkspace(InstalledResources("/nonexistent"))
                     .canOpenSettings(SettingsLocation::inputAccess));
}

TEST(InstalledResources, theVersionIsTheProjectVersion) {
    const InstalledResources resources(QStringLiteral(PULCRO_RESOURCE_DIR));
    // Both sides come from the build: the version read through the resource directory must equal
    // the one compiled into the test.
    EXPECT_EQ(resources.programVersion(), QStringLiteral(PULCRO_VERSION));
}

} // namespace
} // namespace pulcro::testing
