/*
 * Builds the paths of resources, helper programs and loadable modules from the program's own
 * folder and relative locations fixed at build time, so the installed tree can be moved as a
 * whole.
 */
#include "ProgramLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pulcro {

ProgramLayout::ProgramLayout(QString programDir) : programDir_(std::move(programDir)) {}

ProgramLayout ProgramLayout::ofRunningProgram() {
    return ProgramLayout(QCoreApplication::applicationDirPath());
}

QString ProgramLayout::resourceDir() const {
    // cleanPath() works on the text alone, so /usr/bin/../share becomes /usr/share without the
    // folder having to exist.
    return QDir::cleanPath(programDir_ + QLatin1Char('/') +
                           QStringLiteral(PULCRO_RESOURCES_FROM_BINDIR));
}

QString ProgramLayout::helperProgram(const QString& name) const {
    // Names come from Pulcro's own code; a path in one would start something else.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    const QString path =
        QDir::cleanPath(programDir_ + QLatin1Char('/') +
                        QStringLiteral(PULCRO_HELPERS_FROM_BINDIR) + QLatin1Char('/') + name);
    const QFileInfo info(path);
    // Folders usually carry the execute permission too, so that test alone would let one through.
    if (!info.isFile() || !info.isExecutable())
        return {};
    return info.absoluteFilePath();
}

// Unlike helperProgram(), does not look at the disk: a non-empty result may name a missing file.
QString ProgramLayout::module(const QString& name) const {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    return QFileInfo(QDir::cleanPath(programDir_ + QLatin1Char('/') +
                                     QStringLiteral(PULCRO_MODULES_FROM_BINDIR) + QLatin1Char('/') +
                                     name))
        .absoluteFilePath();
}

} // namespace pulcro
