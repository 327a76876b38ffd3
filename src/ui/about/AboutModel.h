#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace pulcro {

class ResourceLocator;
class ThemePalette;
class Workspace;

// What the about window shows and where its links go: the program's image for the appearance,
// its version, the project page and the privacy note of the help page. Main thread only.
class AboutModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY imageSourceChanged)
    Q_PROPERTY(QString projectPage READ projectPage CONSTANT)
    Q_PROPERTY(bool canOpenPrivacyNote READ canOpenPrivacyNote CONSTANT)
public:
    // Opens a web address in the user's browser.
    using UrlOpener = std::function<void(const QUrl& url)>;

    // The project's page, where its code, its issues and its releases are.
    static constexpr const char* kProjectPage = "https://github.com/pulcro/pulcro";

    // `open` defaults to the desktop's handler for web addresses.
    AboutModel(const ResourceLocator& resources, Workspace& workspace, ThemePalette& palette,
               UrlOpener open = {}, QObject* parent = nullptr);

    // "1.0.0"; empty when the program has no version.
    QString version() const;
    // The image "icon-dark" in the dark appearance, else "icon-light", as a file address; empty
    // when it is not installed.
    QString imageSource() const;
    QString projectPage() const { return QString::fromLatin1(kProjectPage); }
    bool canOpenPrivacyNote() const;

    Q_INVOKABLE void openProjectPage();
    Q_INVOKABLE void openPrivacyNote();

signals:
    void imageSourceChanged();

private:
    const ResourceLocator& resources_;
    Workspace& workspace_;
    ThemePalette& palette_;
    UrlOpener open_;
};

} // namespace pulcro
