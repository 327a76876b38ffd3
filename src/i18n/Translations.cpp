/*
 * Installs the translators of one language when constructed and removes them when destroyed, while
 * a process-wide value remembers the language chosen last. Each translator is kept only if its
 * file loaded, so a null pointer means nothing to remove.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace pulcro {

namespace {
const QString kResourceDir = QStringLiteral(":/i18n");

QString& currentLanguage() {
    static QString language = QStringLiteral("es");
    return language;
}
} // namespace

Translations::Translations(const QString& language) : language_(language) {
    own_ = std::make_unique<QTranslator>();
    if (own_->load(QStringLiteral("pulcro_") + language, kResourceDir))
        QCoreApplication::installTranslator(own_.get());
    else
        own_.reset();
    // English is Qt's own source language; every other language has its file beside Qt.
    if (language != QLatin1String("en")) {
        qt_ = std::make_unique<QTranslator>();
        if (qt_->load(QStringLiteral("qtbase_") + language,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt_.get());
        else
            qt_.reset();
    }
    // Set even when no file loaded, and not put back by the destructor.
    currentLanguage() = language;
}

Translations::~Translations() {
    if (qt_)
        QCoreApplication::removeTranslator(qt_.get());
    if (own_)
        QCoreApplication::removeTranslator(own_.get());
}

QString Translations::current() {
    return currentLanguage();
}

QStringList Translations::available() {
    QStringList languages;
    const QStringList files =
        QDir(kResourceDir).entryList({QStringLiteral("pulcro_*.qm")}, QDir::Files, QDir::Name);
    // Strips "pulcro_" (7 characters) and ".qm" (3): "pulcro_pt_BR.qm" has 15, so 5 remain,
    // "pt_BR".
    for (const QString& file : files)
        languages.append(file.mid(7, file.size() - 7 - 3));
    return languages;
}

} // namespace pulcro
