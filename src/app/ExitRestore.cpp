#include "ExitRestore.h"

#include "engine/KeyboardBlocker.h"

#include <cstdlib>

namespace pulcro {

namespace {

KeyboardBlocker* gArmed = nullptr;

extern "C" void restoreAtExit() {
    if (KeyboardBlocker* blocker = gArmed) {
        gArmed = nullptr;
        blocker->restoreBeforeExit();
    }
}

} // namespace

ExitRestore::ExitRestore(KeyboardBlocker& blocker) {
    // Registered once, and after the platform's services exist, so that their own exit-time
    // teardown runs after this handler (handlers run in the reverse order of registration).
    static const bool registered = std::atexit(restoreAtExit) == 0;
    if (registered)
        gArmed = &blocker;
}

ExitRestore::~ExitRestore() {
    gArmed = nullptr;
}

} // namespace pulcro
