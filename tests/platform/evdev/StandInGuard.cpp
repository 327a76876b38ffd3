// A stand-in for the input guard: speaks the guard's side of the record protocol on stdin and
// stdout following a scenario, and writes what it received to a report file, one line per
// record, so the tests see what the engine's backend sent. It touches no device.
//
//   stand-in-guard <scenario> <report file>
//
// Scenarios: hold (hold, then send the scripted events after the first heartbeat), timeout
// (report a heartbeat timeout after the first heartbeat), garbage (send a broken record after
// the first heartbeat), sessionended (end as the session stopped being active, after the first
// heartbeat), error (refuse with no devices; error:nokeyboard, error:busy, error:nosession,
// error:sessionunknown, error:sessionended with those causes), nokeyboard (hold a device that is
// no keyboard), silent (never answer), exit:N (exit with N at once, as pkexec does when it
// refuses), pkexec:noagent and pkexec:refused (write pkexec's line for no authentication agent,
// or for a refusal, and exit with 127 as it does; the no-agent line is in English only when
// LC_ALL=C, as a translated pkexec would write it); any other name holds and sends nothing.
#include "guard/GuardProtocol.h"

#include <linux/input.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using namespace pulcro::guard;

std::FILE* gReport = nullptr;
std::uint32_t gSeq = 1;

void note(const std::string& line) {
    std::fprintf(gReport, "%s\n", line.c_str());
    std::fflush(gReport);
}

bool sendBytes(const RecordBytes& b) {
    std::size_t done = 0;
    while (done < b.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, b.data() + done, b.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool send(const Message& m) {
    return sendBytes(encode(gSeq++, m));
}

// One whole record from stdin; false at end of file.
bool receive(RecordBytes& b) {
    std::size_t done = 0;
    while (done < b.size()) {
        const ssize_t n = ::read(STDIN_FILENO, b.data() + done, b.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void describe(const Record& r) {
    std::visit(detail::Overload{
                   [](const Hello& m) {
                       note(std::string("hello ") + (m.role == Role::Engine ? "engine" : "guard"));
                   },
                   [](const Configure& m) {
                       note(std::string("configure pointer=") +
                            (m.blockPointerDevices ? "1" : "0"));
                   },
                   [](const Verdict& m) {
                       note("verdict " + std::to_string(m.eventSeq) + (m.pass ? " pass" : " drop"));
                   },
                   [](const Heartbeat&) { note("heartbeat"); },
                   [](const Release&) { note("release"); },
                   [](const auto&) { note("other"); },
               },
               r.message);
}

constexpr std::uint32_t kKeyboard = 1;
constexpr std::uint32_t kPad = 2;

void sendEvent(std::uint32_t device, std::uint16_t type, std::uint16_t code, std::int32_t value) {
    const DeviceKind kind = device == kPad ? DeviceKind::BuiltInPointer : DeviceKind::Keyboard;
    // Each event's seq goes to the report, so the test can match verdicts to events.
    note("event " + std::to_string(gSeq) + " " + std::to_string(type) + ":" + std::to_string(code) +
         ":" + std::to_string(value));
    send(Event{device, kind, type, code, value});
}

void sendScript() {
    sendEvent(kKeyboard, EV_KEY, KEY_A, 1);
    sendEvent(kKeyboard, EV_KEY, KEY_A, 0);
    sendEvent(kKeyboard, EV_KEY, KEY_FN, 1);
    sendEvent(kKeyboard, EV_KEY, KEY_POWER, 1);
    sendEvent(kKeyboard, EV_KEY, KEY_VOLUMEUP, 1);
    sendEvent(kKeyboard, EV_LED, LED_CAPSL, 1);
    sendEvent(kPad, EV_KEY, BTN_LEFT, 1);
    sendEvent(kPad, EV_ABS, ABS_X, 100);
    sendEvent(kPad, EV_KEY, BTN_LEFT, 0);
    sendEvent(kPad, EV_KEY, BTN_RIGHT, 1);
    sendEvent(kPad, EV_REL, REL_WHEEL, 1);
    note("script sent");
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (argc < 3)
        return 2;
    const std::string scenario = argv[1];
    if (scenario.rfind("exit:", 0) == 0)
        return std::atoi(scenario.c_str() + 5);
    if (scenario == "pkexec:noagent") {
        const char* locale = std::getenv("LC_ALL");
        std::fputs(locale && std::strcmp(locale, "C") == 0
                       ? "Error executing command as another user: No authentication agent found.\n"
                       : "Error al ejecutar la orden como otro usuario: no se encontró ningún "
                         "agente de autenticación.\n",
                   stderr);
        return 127;
    }
    if (scenario == "pkexec:refused") {
        std::fputs("polkit-agent-helper-1: pam_authenticate failed: Authentication failure\n"
                   "Error executing command as another user: Not authorized\n\n"
                   "This incident has been reported.\n",
                   stderr);
        return 127;
    }
    gReport = std::fopen(argv[2], "a");
    if (!gReport)
        return 2;
    note("started");

    RecordBytes b;
    StreamOrder order(Role::Engine);
    bool handshake = false;
    bool scripted = false;
    while (receive(b)) {
        const DecodeResult d = decode(b);
        if (!d.record || !order.accept(*d.record)) {
            note("bad record");
            return 3;
        }
        describe(*d.record);
        const RecordType t = typeOf(d.record->message);
        if (scenario == "silent")
            continue;
        if (!handshake && t == RecordType::Configure) {
            handshake = true;
            send(Hello{Role::Guard});
            if (scenario.rfind("error", 0) == 0) {
                send(Error{scenario == "error:busy"             ? ErrorCode::KeyboardBusy
                           : scenario == "error:nokeyboard"     ? ErrorCode::NoKeyboard
                           : scenario == "error:nosession"      ? ErrorCode::NoSession
                           : scenario == "error:sessionunknown" ? ErrorCode::SessionUnknown
                           : scenario == "error:sessionended"   ? ErrorCode::SessionEnded
                                                                : ErrorCode::NoDevices});
                return 1;
            }
            if (scenario == "nokeyboard") {
                send(DeviceAdded{kKeyboard, DeviceKind::Keyboard, BUS_HOST, 0, 0});
                send(DeviceListEnd{1, 0, 0});
                continue;
            }
            send(DeviceAdded{kKeyboard, DeviceKind::Keyboard, BUS_USB, 0x05ac, 0x0250});
            if (std::get<Configure>(d.record->message).blockPointerDevices)
                send(DeviceAdded{kPad, DeviceKind::BuiltInPointer, BUS_I8042, 0, 0});
            send(DeviceListEnd{std::get<Configure>(d.record->message).blockPointerDevices ? 2u : 1u,
                               0, 1});
        }
        if (t == RecordType::Heartbeat && !scripted) {
            scripted = true;
            if (scenario == "hold")
                sendScript();
            if (scenario == "timeout")
                send(HeartbeatTimeout{2100});
            if (scenario == "sessionended") {
                send(Error{ErrorCode::SessionEnded});
                return 0;
            }
            if (scenario == "garbage") {
                RecordBytes junk{};
                junk[0] = 'x';
                sendBytes(junk);
            }
        }
        if (t == RecordType::Release)
            send(Released{});
    }
    note("eof");
    return 0;
}
