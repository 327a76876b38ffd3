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
} // namespace

InputAccessGuidance InputAccessGuidance::forRoute(InputAccessRoute route) {
    InputAccessGuidance g;
    g.title = translated(QT_TRANSLATE_NOOP("InputAccessGuidance", "Acceso al teclado"));
    g.actionLabel =
        translated(QT_TRANSLATE_NOOP("InputAccessGuidance", "Ver cómo conceder el acceso"));
    switch (route) {
    case InputAccessRoute::x11Grab:
        g.explanation = styled(QT_TRANSLATE_NOOP(
            "InputAccessGuidance", "En esta sesión X11, Pulcro toma el teclado a través del propio "
                                   "servidor X: no hace falta ningún permiso."));
        g.grantedLabel =
            translated(QT_TRANSLATE_NOOP("InputAccessGuidance", "Nada que conceder — todo listo"));
        break;
    case InputAccessRoute::inputGroup:
        g.explanation = styled(QT_TRANSLATE_NOOP(
            "InputAccessGuidance",
            "Tu usuario está en el grupo **input**: Pulcro bloquea el teclado sin pedir nada. Ese "
            "grupo deja que cualquier programa tuyo lea todo lo que escribes; una regla de polkit "
            "no tiene ese riesgo."));
        g.grantedLabel =
            translated(QT_TRANSLATE_NOOP("InputAccessGuidance", "Acceso directo — todo listo"));
        break;
    case InputAccessRoute::polkitRule:
        g.explanation = styled(QT_TRANSLATE_NOOP(
            "InputAccessGuidance",
            "Una regla de polkit permite que Pulcro bloquee el teclado sin pedir contraseña."));
        g.grantedLabel =
            translated(QT_TRANSLATE_NOOP("InputAccessGuidance", "Permiso concedido — todo listo"));
        break;
    case InputAccessRoute::password:
        g.explanation = styled(QT_TRANSLATE_NOOP(
            "InputAccessGuidance",
            "Al bloquear, el sistema pedirá la contraseña de un administrador para que Pulcro tome "
            "el teclado, y la recordará unos minutos. Una regla de polkit evita la pregunta."));
        g.grantedLabel = translated(
            QT_TRANSLATE_NOOP("InputAccessGuidance", "Listo — la contraseña se pide al bloquear"));
        break;
    case InputAccessRoute::notPermitted:
        g.explanation = styled(QT_TRANSLATE_NOOP(
            "InputAccessGuidance",
            "El sistema no deja que Pulcro tome el teclado en esta sesión. Un administrador puede "
            "permitirlo con una regla de polkit o con el grupo **input**."));
        g.instruction = styled(QT_TRANSLATE_NOOP(
            "InputAccessGuidance",
            "La guía muestra la regla de polkit y los pasos del grupo **input**."));
        break;
    case InputAccessRoute::guardMissing:
        g.explanation = styled(QT_TRANSLATE_NOOP(
            "InputAccessGuidance",
            "Falta el guardián de entrada de Pulcro (**pulcro-input-guard**), que es quien toma el "
            "teclado."));
        g.instruction = styled(QT_TRANSLATE_NOOP(
            "InputAccessGuidance",
            "Vuelve a instalar Pulcro con el paquete de tu distribución y ábrelo de nuevo."));
        break;
    }
    return g;
}

} // namespace pulcro
