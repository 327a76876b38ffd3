#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace pulcro {

// How the input guard is started: straight away when this user may already open the input
// devices, else through pkexec, which asks polkit (and the user, for a password) first.
struct GuardLaunch {
    QString program;
    QStringList arguments;
    bool throughPkexec = false;
};

// How to start the input guard, which is one of the running program's helpers (libexec/pulcro
// beside its bin/, in the installed tree and the build tree alike).
class GuardLocator {
public:
    static constexpr const char* kProgramName = "pulcro-input-guard";
    // The polkit action that lets pkexec start the installed guard, and the one path it covers.
    static constexpr const char* kPolkitAction = "io.github.pulcro.Pulcro.input-guard";
    static constexpr const char* kPolkitExecPath = "/usr/libexec/pulcro/pulcro-input-guard";

    // The guard at path as pkexec may run it: its canonical path, when that is the path the
    // polkit action covers and the program and every folder above it belong to root and are
    // writable by nobody else (else anyone who could write there would run as root). None
    // otherwise: a build tree, a symlink to elsewhere, a user's copy.
    static std::optional<QString>
    checkedInstall(const QString& path,
                   const QString& coveredPath = QString::fromLatin1(kPolkitExecPath));
    // Whether path is the guard the polkit action covers (checkedInstall says so).
    static bool isInstalled(const QString& path);
    static std::optional<QString> pkexec();

    // The guard at guardPath, started directly or through pkexecPath.
    static GuardLaunch launch(const QString& guardPath, bool direct,
                              const QString& pkexecPath = QStringLiteral("/usr/bin/pkexec"));
};

} // namespace pulcro
