#include "InstalledResources.h"

#include "ProgramLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pulcro {

InstalledResources::InstalledResources(QString root) : root_(std::move(root)) {}

QString InstalledResources::locateResources() {
    if (!QCoreApplication::instance())
        return {};
    const QString dir = ProgramLayout::ofRunningProgram().resourceDir();
    // The build tree links the folder in; resources are then named by their real place.
    const QString real = QFileInfo(dir).canonicalFilePath();
    return real.isEmpty() ? dir : real;
}

std::optional<std::string> InstalledResources::resourcePath(const std::string& name,
                                                            const std::string& extension,
                                                            const std::string& subdirectory) const {
    // Names come from Pulcro's own tables; refuse anything that could leave the folder.
    const QString file = QString::fromStdString(name + "." + extension);
    const QString sub = QString::fromStdString(subdirectory);
    if (file.contains(QLatin1Char('/')) || file.startsWith(QLatin1Char('.')) ||
        sub.contains(QStringLiteral("..")))
        return std::nullopt;
    QDir dir(root_);
    if (!sub.isEmpty() && !dir.cd(sub))
        return std::nullopt;
    const QFileInfo info(dir.filePath(file));
    if (!info.isFile())
        return std::nullopt;
    return info.absoluteFilePath().toStdString();
}

QString InstalledResources::programVersion() const {
    return QStringLiteral(PULCRO_VERSION);
}

} // namespace pulcro
