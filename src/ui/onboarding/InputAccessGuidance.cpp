#include "InputAccessGuidance.h"

#include "EmphasisMarkup.h"

#include <QCoreApplication>

namespace pulcro {

namespace {
QString translated(const char* text) {
    return QCoreApplication::translate("InputAccessGuidance", text);
}

QString styled(const char* text) {
    return EmphasisMarkup::toStyledText(translated(text));
}

// What every route shows the same, and what it means (nothing for a value of no route).
InputAccessGuidance withExplanation(const char* explanation) {
    InputAccessGuidance g;
    g.title = translated(QT_TRANSLATE_NOOP("InputAccessGuidance", "Acceso al teclado"));
    g.actionLabel =
        translated(QT_TRANSLATE_NOOP("InputAccessGuidance", "Ver cómo conceder el acceso"));
    if (explanation)
        g.explanation = styled(explanation);
    return g;
}

// A route by which a lock can take the input: the label beside the check mark.
InputAccessGuidance granted(const char* explanation, const char* label) {
    InputAccessGuidance g = withExplanation(explanation);
    g.grantedLabel = translated(label);
    return g;
}

// A route by which it cannot: the next step under the guide's button.
InputAccessGuidance refused(const char* explanation, const char* instruction) {
    InputAccessGuidance g = withExplanation(explanation);
    g.instruction = styled(instruction);
    return g;
}
} // namespace

InputAccessGuidance InputAccessGuidance::forRoute(InputAccessRoute route) {
    switch (route) {
    case InputAccessRoute::x11Grab:
        return granted(
            QT_TRANSLATE_NOOP("InputAccessGuidance",
                              "En esta sesión X11, Pulcro toma el teclado a través del propio "
                              "servidor X: no hace falta ningún permiso."),
            QT_TRANSLATE_NOOP("InputAccessGuidance", "Nada que conceder — todo listo"));
    case InputAccessRoute::fullScreen:
        return granted(
            QT_TRANSLATE_NOOP("InputAccessGuidance",
                              "En esta sesión Wayland, Pulcro bloquea con su vista a pantalla "
                              "completa, que retiene los atajos del escritorio: no hace falta "
                              "ningún permiso. El cambio de consola y SysRq siguen actuando."),
            QT_TRANSLATE_NOOP("InputAccessGuidance", "Nada que conceder — todo listo"));
    case InputAccessRoute::inputGroup:
        return granted(
            QT_TRANSLATE_NOOP(
                "InputAccessGuidance",
                "Tu usuario está en el grupo **input**: Pulcro bloquea el teclado sin pedir nada. "
                "Ese grupo deja que cualquier programa tuyo lea todo lo que escribes; una regla de "
                "polkit no tiene ese riesgo."),
            QT_TRANSLATE_NOOP("InputAccessGuidance", "Acceso directo — todo listo"));
    case InputAccessRoute::polkitRule:
        return granted(
            QT_TRANSLATE_NOOP(
                "InputAccessGuidance",
                "Una regla de polkit permite que Pulcro bloquee el teclado sin pedir contraseña."),
            QT_TRANSLATE_NOOP("InputAccessGuidance", "Permiso concedido — todo listo"));
    case InputAccessRoute::password:
        return granted(
            QT_TRANSLATE_NOOP(
                "InputAccessGuidance",
                "Al bloquear, el sistema pedirá la contraseña de un administrador para que Pulcro "
                "tome el teclado, y la recordará unos minutos. Una regla de polkit evita la "
                "pregunta."),
            QT_TRANSLATE_NOOP("InputAccessGuidance", "Listo — la contraseña se pide al bloquear"));
    case InputAccessRoute::notPermitted:
        return refused(
            QT_TRANSLATE_NOOP(
                "InputAccessGuidance",
                "El sistema no deja que Pulcro tome el teclado en esta sesión. Un administrador "
                "puede permitirlo con una regla de polkit o con el grupo **input**."),
            QT_TRANSLATE_NOOP(
                "InputAccessGuidance",
                "La guía muestra la regla de polkit y los pasos del grupo **input**."));
    case InputAccessRoute::guardMissing:
        return refused(
            QT_TRANSLATE_NOOP(
                "InputAccessGuidance",
                "Falta el guardián de entrada de Pulcro (**pulcro-input-guard**), que es quien "
                "toma el teclado."),
            QT_TRANSLATE_NOOP(
                "InputAccessGuidance",
                "Vuelve a instalar Pulcro con el paquete de tu distribución y ábrelo de nuevo."));
    }
    return withExplanation(nullptr);
}

} // namespace pulcro
