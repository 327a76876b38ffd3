#pragma once

#include "platform/Workspace.h"

namespace pulcro {

// Brings the program's windows to the front; opens nothing yet; no rating prompt on Linux.
class BasicWorkspace final : public Workspace {
public:
    void openSettings(SettingsLocation) override {}
    void activateApplication() override;
    void requestReview() override {}
};

} // namespace pulcro
