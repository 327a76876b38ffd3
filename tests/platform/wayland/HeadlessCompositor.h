#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

namespace pulcro::testing {

// A private Wayland compositor on its headless backend for one test process: one virtual
// output, none of the machine's input devices, its own runtime folder. Stopped when destroyed.
class HeadlessCompositor {
public:
    // sway, with one key binding whose effect a test can see: Ctrl+Alt+K adds one to
    // bindingCount(). sway refuses to run as root, so a test run by root starts it as nobody.
    // nullptr with the reason in whyNot when sway or wtype is absent or sway does not start.
    static std::unique_ptr<HeadlessCompositor> sway(std::string& whyNot);
    // weston, which does not offer the keyboard-shortcuts-inhibit protocol.
    static std::unique_ptr<HeadlessCompositor> weston(std::string& whyNot);
    ~HeadlessCompositor();

    const std::string& runtimeDir() const { return runtimeDir_; }
    const std::string& socket() const { return socket_; }
    // How many times sway's binding has acted.
    int bindingCount() const;
    // Types with the virtual keyboard of wtype (its arguments as given); true when wtype ran.
    bool type(const std::string& wtypeArguments) const;
    // Runs a sway command (swaymsg); true when sway accepted it.
    bool command(const std::string& swayCommand) const;

private:
    struct Launch;
    static std::unique_ptr<HeadlessCompositor> launch(const Launch& how, std::string& whyNot);
    HeadlessCompositor(pid_t pid, std::string dir, std::string runtimeDir, std::string socket)
        : pid_(pid), dir_(std::move(dir)), runtimeDir_(std::move(runtimeDir)),
          socket_(std::move(socket)) {}
    std::string ipcSocket() const;

    pid_t pid_;
    // A virtual keyboard that stays for the compositor's life, as a laptop's own keyboard does:
    // without it the seat loses its keyboard whenever wtype ends, and the focus with it.
    pid_t keyboard_ = -1;
    std::string dir_;
    std::string runtimeDir_;
    std::string socket_;
};

} // namespace pulcro::testing
