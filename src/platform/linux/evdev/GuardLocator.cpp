#include "GuardLocator.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace pulcro {

namespace {

bool isExecutable(const QString& path) {
    const QFileInfo f(path);
    return f.isFile() && f.isExecutable();
}

// Owned by root and writable by root alone.
bool rootsAlone(const QString& path) {
    struct stat st {};
    return ::lstat(path.toLocal8Bit().constData(), &st) == 0 && st.st_uid == 0 &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::optional<QString> GuardLocator::checkedInstall(const QString& path,
                                                    const QString& coveredPath) {
    const QString covered = QFileInfo(coveredPath).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (covered.isEmpty() || canonical != covered || !isExecutable(canonical))
        return std::nullopt;
    for (QString at = canonical; !at.isEmpty(); at = QFileInfo(at).path()) {
        if (!rootsAlone(at))
            return std::nullopt;
        if (at == QLatin1String("/"))
            break;
    }
    return canonical;
}

bool GuardLocator::isInstalled(const QString& path) {
    return checkedInstall(path).has_value();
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
