#pragma once

#include <QString>
#include <QStringList>

namespace pulcro {

// The language Pulcro speaks to a user whose interface languages are `preferred`, most wanted
// first (as QLocale::uiLanguages lists them: "es-MX", "de", "C"...): the first of them Pulcro
// has texts for wins, where Spanish (the source texts) always counts and `translated` names the
// others ("en", "pt_BR"); when none of them has texts, English. A translation for a region
// ("pt_BR") is taken before one for the bare language ("pt").
QString chooseUiLanguage(const QStringList& preferred, const QStringList& translated);

// The choice for this session's own languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, through
// QLocale::system()) among the translations built into the program.
QString systemUiLanguage();

} // namespace pulcro
