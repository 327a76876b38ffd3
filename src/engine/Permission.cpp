/*
 * Keeps the last answer about input access, first read at construction, and signals when a refresh
 * changes it.
 */
#include "Permission.h"

#include "Notifying.h"
#include "platform/InputAccess.h"
#include "platform/Workspace.h"

namespace pulcro {

Permission::Permission(InputAccess& access, Workspace& workspace, QObject* parent)
    : QObject(parent), access_(access), workspace_(workspace), granted_(access.isGranted(false)) {}

bool Permission::refresh(bool prompt) {
    if (prompt)
        workspace_.activateApplication();
    const bool granted = access_.isGranted(prompt);
    // Directly connected slots run before the return, so LockSession has dropped a noInputAccess
    // refusal before lock() goes on.
    assignNotifying(granted_, granted, this, &Permission::grantedChanged);
    return granted;
}

InputAccessRoute Permission::route() const {
    return access_.route();
}

} // namespace pulcro
