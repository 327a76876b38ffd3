#pragma once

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
    // Whether the system has a rating prompt to ask for (none on Linux desktops).
    virtual bool canRequestReview() const = 0;
    // Asks the system for its rating prompt; may do nothing.
    virtual void requestReview() = 0;
};

} // namespace pulcro
