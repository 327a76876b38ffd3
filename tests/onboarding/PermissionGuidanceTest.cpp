#include "OnboardingFixture.h"

#include <QSignalSpy>

namespace pulcro::testing {
namespace {

struct RouteCase {
    const char* name;
    InputAccessRoute route;
    bool accessGranted;
    const char* explains; // a phrase the explanation holds
    const char* granted;  // the check mark's label; empty when a lock cannot take the input
    const char* nextStep; // a phrase of the instruction; empty when there is none
};

void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class PermissionGuidance : public OnboardingFixture,
                           public ::testing::WithParamInterface<RouteCase> {};

// The page says which way this session's lock takes the keyboard, and what to do next.
TEST_P(PermissionGuidance, thePageTellsTheWayOfThisSessionAndTheNextStep) {
    const RouteCase& c = GetParam();
    platform.route = c.route;
    auto& m = startAt(2, c.accessGranted);
    EXPECT_EQ(m.permissionTitle(), "Acceso al teclado");
    EXPECT_TRUE(m.permissionExplanation().contains(QString::fromUtf8(c.explains)))
        << m.permissionExplanation().toStdString();
    EXPECT_EQ(m.permissionGrantedLabel().toStdString(), c.granted);
    if (*c.nextStep)
        EXPECT_TRUE(m.permissionInstruction().contains(QString::fromUtf8(c.nextStep)))
            << m.permissionInstruction().toStdString();
    else
        EXPECT_TRUE(m.permissionInstruction().isEmpty());
    EXPECT_EQ(m.permissionAction(), "Ver cómo conceder el acceso");
    // No word of macOS is left on the page.
    for (const QString& text : {m.permissionTitle(), m.permissionExplanation(),
                                m.permissionGrantedLabel(), m.permissionInstruction()}) {
        EXPECT_FALSE(text.contains(QStringLiteral("Accesibilidad"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Mac"))) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, PermissionGuidance,
    ::testing::Values(RouteCase{"x11Grab", InputAccessRoute::x11Grab, true,
                                "servidor X: no hace falta ningún permiso",
                                "Nada que conceder — todo listo", ""},
                      RouteCase{"inputGroup", InputAccessRoute::inputGroup, true,
                                "cualquier programa tuyo lea todo lo que escribes",
                                "Acceso directo — todo listo", ""},
                      RouteCase{"polkitRule", InputAccessRoute::polkitRule, true,
                                "sin pedir contraseña", "Permiso concedido — todo listo", ""},
                      RouteCase{"password", InputAccessRoute::password, true,
                                "contraseña de un administrador",
                                "Listo — la contraseña se pide al bloquear", ""},
                      RouteCase{"notPermitted", InputAccessRoute::notPermitted, false,
                                "Un administrador puede permitirlo", "", "regla de polkit"},
                      RouteCase{"guardMissing", InputAccessRoute::guardMissing, false,
                                "<b>pulcro-input-guard</b>", "", "Vuelve a instalar Pulcro"}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

// An administrator who adds a polkit rule while the page is shown: the page follows within the
// poll's second, although a lock could take the input before and after.
TEST_F(OnboardingFixture, thePageFollowsAWayThatChangesWhileItIsShown) {
    platform.route = InputAccessRoute::password;
    auto& m = startAt(2, true);
    QSignalSpy changed(&m, &OnboardingViewModel::permissionRouteChanged);
    platform.route = InputAccessRoute::polkitRule;
    elapse(1.0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m.permissionGrantedLabel(), "Permiso concedido — todo listo");
    elapse(1.0);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace pulcro::testing
