#pragma once

#include <cstdint>

namespace pulcro {

// Where openSettings goes: the input-access help, the desktop's keyboard settings, or the
// privacy section of Pulcro's own help page.
enum class SettingsLocation { inputAccess, keyboard, privacyNote };

class Workspace {
public:
    virtual ~Workspace() = default;
    // Opens the desktop's settings (or Pulcro's own help page) at that location.
    virtual void openSettings(SettingsLocation location) = 0;
    // Whether opening that location shows anything on this system (an entry that would do
    // nothing is left out).
    virtual bool canOpenSettings(SettingsLocation location) const = 0;
    // Brings Pulcro's windows to the front.
    virtual void activateApplication() = 0;
    // The window that holds the keyboard focus now as the window system names it (a keyboard
    // grab leaves it where it was, though the window is told it lost the focus); 0 where the
    // session does not say or the focus is on no window.
    virtual std::uint64_t keyboardFocusWindow() const = 0;
    // Whether the system has a rating prompt to ask for (none on Linux desktops).
    virtual bool canRequestReview() const = 0;
    // Asks the system for its rating prompt; may do nothing.
    virtual void requestReview() = 0;
};

} // namespace pulcro
