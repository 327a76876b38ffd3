#pragma once

namespace pulcro {

class KeyboardBlocker;

// Puts back what a lock changed when the process ends through exit() without unwinding to
// main: Qt's X11 platform calls exit(1) the moment the display connection breaks, with the
// engine still alive and locked. The engine is asked for restoreBeforeExit() from an exit
// handler while an ExitRestore for it exists. One at a time; main thread only.
class ExitRestore {
public:
    explicit ExitRestore(KeyboardBlocker& blocker);
    ~ExitRestore();
    ExitRestore(const ExitRestore&) = delete;
    ExitRestore& operator=(const ExitRestore&) = delete;
};

} // namespace pulcro
