/*
 * Checks the choice of interface language at two levels. The environment cases run a separate
 * probe program under a controlled set of locale variables and compare the first line it prints
 * with the expected code. The list cases call chooseUiLanguage directly with a preference list and
 * a list of translations, so they need no process and do not depend on the session's locale. A
 * single test between them pins the built-in translations.
 */
#include "i18n/Translations.h"
#include "i18n/UiLanguage.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace pulcro {
namespace {

struct EnvironmentCase {
    const char* name;
    const char* language; // LANGUAGE, empty for unset
    // As with LANGUAGE, an empty string in this field or the next two leaves the variable unset.
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* chosen;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; failures then show the case name instead of raw bytes.
void PrintTo(const EnvironmentCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionLanguage : public ::testing::TestWithParam<EnvironmentCase> {};

// The probe is a program of its own: Qt reads the session's locale once per process.
TEST_P(SessionLanguage, firstLanguageWithTextsWinsElseEnglish) {
    const EnvironmentCase& c = GetParam();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const std::pair<const char*, const char*> vars[] = {{"LANGUAGE", c.language},
                                                        {"LC_ALL", c.lcAll},
                                                        {"LC_MESSAGES", c.lcMessages},
                                                        {"LANG", c.lang}};
    // Each variable is removed first, so the locale of whoever runs the tests cannot leak into a
    // case. An empty value stays absent rather than being set to an empty string.
    for (const auto& [name, value] : vars) {
        env.remove(QString::fromLatin1(name));
        if (*value)
            env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    }
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(PULCRO_LANGUAGE_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
    // Splitting even empty output gives one element, so this needs at least one newline and guards
    // the read of lines[1] below.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].toStdString(), c.chosen) << "UI languages: " << lines[1].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SessionLanguage,
    ::testing::Values(
        EnvironmentCase{"es_ES", "", "", "", "es_ES.UTF-8", "es"},
        EnvironmentCase{"es_MX", "", "", "", "es_MX.UTF-8", "es"},
        EnvironmentCase{"en_GB", "", "", "", "en_GB.UTF-8", "en"},
        EnvironmentCase{"de_DE", "", "", "", "de_DE.UTF-8", "en"},
        EnvironmentCase{"pt_BR", "", "", "", "pt_BR.UTF-8", "en"},
        EnvironmentCase{"LANGUAGE_de_es", "de:es", "", "", "de_DE.UTF-8", "es"},
        EnvironmentCase{"LC_ALL_over_LANG", "", "es_AR.UTF-8", "", "de_DE.UTF-8", "es"},
        EnvironmentCase{"LC_MESSAGES_over_LANG", "", "", "es_CL.UTF-8", "en_US.UTF-8", "es"},
        EnvironmentCase{"C", "", "", "", "C", "en"},
        EnvironmentCase{"POSIX", "", "", "", "POSIX", "en"},
        EnvironmentCase{"nothing_set", "", "", "", "", "en"}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& info) { return info.param.name; });

TEST(UiLanguage, translationsBuiltInAreEnglishAndSpanish) {
    EXPECT_EQ(Translations::available(), (QStringList{"en", "es"}));
}

struct ListCase {
    const char* name;
    // Preferences are written with a hyphen (pt-BR), translations with an underscore (pt_BR).
    QStringList preferred;
    QStringList translated;
    const char* chosen;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageList : public ::testing::TestWithParam<ListCase> {};

TEST_P(LanguageList, choosesByOrderRegionThenLanguage) {
    EXPECT_EQ(chooseUiLanguage(GetParam().preferred, GetParam().translated).toStdString(),
              GetParam().chosen);
}

// With pt-BR preferred, pt_BR beats pt; pt-PT accepts pt but not pt_BR, and falls to en. Spanish
// is expected even when only en is listed as translated.
INSTANTIATE_TEST_SUITE_P(
    Lists, LanguageList,
    ::testing::Values(ListCase{"spanishWithoutItsFile", {"es-ES"}, {"en"}, "es"},
                      ListCase{"untranslatedSkipped", {"fr-FR", "fr", "en-GB"}, {"en", "es"}, "en"},
                      ListCase{"orderWins", {"en", "es"}, {"en", "es"}, "en"},
                      ListCase{"regionBeforeLanguage", {"pt-BR"}, {"en", "pt", "pt_BR"}, "pt_BR"},
                      ListCase{"bareLanguageWhenNoRegionFile", {"pt-PT"}, {"en", "pt_BR"}, "en"},
                      ListCase{"languageFileForAnyRegion", {"pt-PT"}, {"en", "pt"}, "pt"},
                      ListCase{"cSkipped", {"C", "es"}, {"en"}, "es"},
                      ListCase{"empty", {}, {"en"}, "en"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

} // namespace
} // namespace pulcro
