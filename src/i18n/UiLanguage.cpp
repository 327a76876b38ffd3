#include "UiLanguage.h"

#include "Translations.h"

#include <QLocale>

namespace pulcro {

namespace {
const QString kSource = QStringLiteral("es");
const QString kFallback = QStringLiteral("en");

// "es-MX" and "es_MX" alike, as QLocale names them; empty for C, POSIX and what it cannot read.
QLocale localeOf(const QString& name) {
    return QLocale(QString(name).replace(QLatin1Char('-'), QLatin1Char('_')));
}
} // namespace

QString chooseUiLanguage(const QStringList& preferred, const QStringList& translated) {
    for (const QString& wanted : preferred) {
        const QLocale locale = localeOf(wanted);
        if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
            continue;
        const QString full = locale.name();
        const QString language = full.section(QLatin1Char('_'), 0, 0);
        // A region only counts when the user named it.
        const bool namesRegion =
            wanted.contains(QLatin1Char('-')) || wanted.contains(QLatin1Char('_'));
        if (namesRegion && translated.contains(full))
            return full;
        if (language == kSource)
            return kSource;
        if (translated.contains(language))
            return language;
    }
    return kFallback;
}

QString systemUiLanguage() {
    return chooseUiLanguage(QLocale::system().uiLanguages(), Translations::available());
}

} // namespace pulcro
