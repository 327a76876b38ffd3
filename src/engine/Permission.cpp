#include "Permission.h"

#include "Notifying.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Workspace.h"

namespace pulcro {

Permission::Permission(AccessibilityTrust& trust, Workspace& workspace, QObject* parent)
    : QObject(parent), trust_(trust), workspace_(workspace), granted_(trust.isTrusted(false)) {}

bool Permission::refresh(bool prompt) {
    if (prompt)
        workspace_.activateApplication();
    const bool trusted = trust_.isTrusted(prompt);
    assignNotifying(granted_, trusted, this, &Permission::grantedChanged);
    return trusted;
}

} // namespace pulcro
