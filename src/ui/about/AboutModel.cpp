/*
 * Answers the about window's questions by asking the resource locator, the workspace and the
 * palette at the time of each call. It keeps only references to these three, so they must outlive
 * its use. A palette change is passed on as imageSourceChanged, which makes QML bindings read
 * imageSource again.
 */
#include "AboutModel.h"

#include "appearance/ThemePalette.h"
#include "platform/ResourceLocator.h"
#include "platform/Workspace.h"

#include <QDesktopServices>
#include <QGuiApplication>

namespace pulcro {

AboutModel::AboutModel(const ResourceLocator& resources, Workspace& workspace,
                       ThemePalette& palette, UrlOpener open, QObject* parent)
    : QObject(parent), resources_(resources), workspace_(workspace), palette_(palette),
      open_(std::move(open)) {
    if (!open_) {
        open_ = [](const QUrl& url) {
            // With a plain QCoreApplication, or no application at all, the cast gives null and the
            // link does nothing.
            if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                QDesktopServices::openUrl(url);
        };
    }
    connect(&palette_, &ThemePalette::paletteChanged, this, &AboutModel::imageSourceChanged);
}

QString AboutModel::version() const {
    return resources_.programVersion();
}

QString AboutModel::imageSource() const {
    const std::string name = palette_.isDarkAppearance() ? "icon-dark" : "icon-light";
    // The first file found wins, so the svg is preferred and the png is the fallback.
    for (const char* extension : {"svg", "png"}) {
        if (const auto path = resources_.resourcePath(name, extension, ""))
            return QUrl::fromLocalFile(QString::fromStdString(*path)).toString();
    }
    return {};
}

bool AboutModel::canOpenPrivacyNote() const {
    return workspace_.canOpenSettings(SettingsLocation::privacyNote);
}

void AboutModel::openProjectPage() {
    open_(QUrl(projectPage()));
}

void AboutModel::openPrivacyNote() {
    workspace_.openSettings(SettingsLocation::privacyNote);
}

} // namespace pulcro
