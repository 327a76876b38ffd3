#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

namespace pulcro {

// Pulcro's texts in one language, installed into the running application for the life of this
// object: the program's own translation (built in, under :/i18n) and Qt's for its standard
// texts (dialog buttons, the errors of --help). Spanish is the source language: its file holds
// only the plural forms; with no file at all the source texts show as written.
class Translations {
public:
    explicit Translations(const QString& language);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The language of the installed texts, "es" or a translation's name ("en").
    QString language() const { return language_; }
    // The language of the texts installed last in this process; Spanish before any.
    static QString current();

    // The languages with a translation built in, by file name ("en", "es", "pt_BR").
    static QStringList available();

private:
    QString language_;
    std::unique_ptr<QTranslator> own_;
    std::unique_ptr<QTranslator> qt_;
};

} // namespace pulcro
