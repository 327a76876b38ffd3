#pragma once

class QWindow;

namespace pulcro {

// The window a full-screen hold shows: the application's cleaning view. Main thread only.
class HoldWindow {
public:
    virtual ~HoldWindow() = default;
    // Shows the view full screen on the current output and gives its window; nullptr when
    // there is none to show.
    virtual QWindow* show() = 0;
    // Puts it away again.
    virtual void hide() = 0;
};

} // namespace pulcro
