/*
 * Checks that a count and its noun agree in Spanish and English once translated. Each case gives a
 * language, a translation context, a source text and a count; the one test body installs that
 * language, asks Qt for the text and compares it with the expected wording. The three source texts
 * are declared once and shared by the rows of both languages.
 */
#include "i18n/Translations.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace pulcro {
namespace {

struct PluralCase {
    const char* language;
    const char* context;
    const char* source;
    int n;
    const char* shown;
};

// Must stay in the namespace of PluralCase, since GoogleTest finds it by argument-dependent
// lookup; without it a failure would print the raw bytes of the struct.
void PrintTo(const PluralCase& c, std::ostream* os) {
    *os << c.language << ' ' << c.n << ' ' << c.source;
}

class PluralForms : public ::testing::TestWithParam<PluralCase> {};

// Every count of the program through Qt's plural forms, in each language it speaks.
TEST_P(PluralForms, countAgreesWithItsNoun) {
    const PluralCase& c = GetParam();
    // Constructed before the lookup and kept alive through it, because the lookup itself names no
    // language.
    const Translations translations(QString::fromLatin1(c.language));
    // Qt picks the form by the count and puts the number in place of %n; arg() then fills %1 and
    // %2. kLastSession has neither marker and comes through unchanged.
    EXPECT_EQ(QCoreApplication::translate(c.context, c.source, nullptr, c.n)
                  .arg(QStringLiteral("X"), QStringLiteral("Y"))
                  .toStdString(),
              c.shown);
}

// Context and text together form the lookup key. When they match no message, Qt returns the source
// itself, so a count of 1 would read "1 teclas limpias" and fail.
constexpr const char* kLastSession = "Última sesión: %n teclas limpias";
constexpr const char* kContent = "pulcro::ContentViewModel";
constexpr const char* kDetected = "%1 de %2 detectadas · %n son hardware puro.";
constexpr const char* kDetection = "pulcro::DetectionPageModel";
constexpr const char* kOfRequired = "%1 de %n teclas limpias";

// Of these counts 1 takes the singular in both languages; 0, 2 and 14 take the plural.
INSTANTIATE_TEST_SUITE_P(
    Counts, PluralForms,
    ::testing::Values(
        PluralCase{"es", kContent, kLastSession, 0, "Última sesión: 0 teclas limpias"},
        PluralCase{"es", kContent, kLastSession, 1, "Última sesión: 1 tecla limpia"},
        PluralCase{"es", kContent, kLastSession, 2, "Última sesión: 2 teclas limpias"},
        PluralCase{"es", kContent, kLastSession, 14, "Última sesión: 14 teclas limpias"},
        PluralCase{"en", kContent, kLastSession, 0, "Last session: 0 keys cleaned"},
        PluralCase{"en", kContent, kLastSession, 1, "Last session: 1 key cleaned"},
        PluralCase{"en", kContent, kLastSession, 2, "Last session: 2 keys cleaned"},
        PluralCase{"en", kContent, kLastSession, 14, "Last session: 14 keys cleaned"},
        PluralCase{"es", kDetection, kDetected, 0, "X de Y detectadas · 0 son hardware puro."},
        PluralCase{"es", kDetection, kDetected, 1, "X de Y detectadas · 1 es hardware puro."},
        PluralCase{"es", kDetection, kDetected, 2, "X de Y detectadas · 2 son hardware puro."},
        PluralCase{"es", kDetection, kDetected, 14, "X de Y detectadas · 14 son hardware puro."},
        PluralCase{"en", kDetection, kDetected, 0, "X of Y detected · 0 are hardware-only."},
        PluralCase{"en", kDetection, kDetected, 1, "X of Y detected · 1 is hardware-only."},
        PluralCase{"en", kDetection, kDetected, 2, "X of Y detected · 2 are hardware-only."},
        PluralCase{"en", kDetection, kDetected, 14, "X of Y detected · 14 are hardware-only."},
        PluralCase{"es", kContent, kOfRequired, 0, "X de 0 teclas limpias"},
        PluralCase{"es", kContent, kOfRequired, 1, "X de 1 tecla limpia"},
        PluralCase{"es", kContent, kOfRequired, 2, "X de 2 teclas limpias"},
        PluralCase{"es", kContent, kOfRequired, 14, "X de 14 teclas limpias"},
        PluralCase{"en", kContent, kOfRequired, 0, "X of 0 keys cleaned"},
        PluralCase{"en", kContent, kOfRequired, 1, "X of 1 key cleaned"},
        PluralCase{"en", kContent, kOfRequired, 2, "X of 2 keys cleaned"},
        PluralCase{"en", kContent, kOfRequired, 14, "X of 14 keys cleaned"}));

} // namespace
} // namespace pulcro
