#include "GuardLocator.h"

#include <QFileInfo>

namespace pulcro {

namespace {

bool isExecutable(const QString& path) {
    const QFileInfo f(path);
    return f.isFile() && f.isExecutable();
}

} // namespace

bool GuardLocator::isInstalled(const QString& path) {
    const QString covered = QFileInfo(QString::fromLatin1(kPolkitExecPath)).canonicalFilePath();
    return !covered.isEmpty() && QFileInfo(path).canonicalFilePath() == covered &&
           isExecutable(path);
}

std::optional<QString> GuardLocator::pkexec() {
    // pkexec must be the system's own: it is setuid root, and a copy found on a user's PATH
    // would not be.
    for (const char* p : {"/usr/bin/pkexec", "/bin/pkexec"}) {
        if (isExecutable(QString::fromLatin1(p)))
            return QString::fromLatin1(p);
    }
    return std::nullopt;
}

GuardLaunch GuardLocator::launch(const QString& guardPath, bool direct, const QString& pkexecPath) {
    if (direct)
        return {guardPath, {}, false};
    // No agent of pkexec's own on a terminal: the desktop's polkit agent asks, or nobody.
    return {pkexecPath, {QStringLiteral("--disable-internal-agent"), guardPath}, true};
}

} // namespace pulcro
