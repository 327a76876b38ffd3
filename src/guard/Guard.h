// The guard's whole behaviour, free of any system call: it is fed the engine's bytes, device
// readiness, hotplug and the passing of time, and answers through the device layer and `Output`.
// GuardLoop feeds it from poll(); the tests feed it directly.
#pragma once

#include "guard/DeviceLayer.h"
#include "guard/GuardProtocol.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pulcro::guard {

class Output {
public:
    virtual ~Output() = default;
    // Queues one record for the engine.
    virtual void send(const RecordBytes& record) = 0;
    // True when the engine has stopped reading and the queue is full: events are then dropped
    // without a record (the devices stay grabbed; the heartbeat timeout decides about them).
    virtual bool congested() const = 0;
};

class Guard {
public:
    struct Options {
        std::int64_t heartbeatTimeoutUs = std::int64_t{kHeartbeatTimeoutMs} * 1000;
        std::int64_t retryUs = 10'000; // how often devices with a key down are looked at again
        std::size_t maxPendingClicks = 1024;
        // A pad click whose verdict comes later than this is not re-sent; a re-sent press whose
        // release is not passed within it is let go.
        std::int64_t clickDeadlineUs = 300'000;
        // Only devices of this seat are held (udev's ID_SEAT; none means seat0).
        std::string seat = "seat0";
    };

    enum class Exit { Running, Done, ProtocolError, SetupError };

    Guard(DeviceLayer& layer, Output& out) : Guard(layer, out, Options{}) {}
    Guard(DeviceLayer& layer, Output& out, Options options);
    ~Guard();

    // Bytes read from the engine (any split).
    void onInput(std::span<const std::uint8_t> bytes);
    // The engine's end of stdin is closed (Pulcro ended, however it ended).
    void onEndOfInput();
    // The engine's end of stdout is closed.
    void onOutputClosed();
    void onSignal(int signal);
    // The caller's session stopped being active (a user switch, the screen locked): everything
    // goes back and the guard ends, whatever Pulcro does.
    void onSessionInactive();
    // Records for the engine passed their cap (it stopped reading): everything goes back.
    void onOutputOverrun();
    // The guard cannot serve this caller (no session of its own on a seat, say): the engine is
    // told with `code` and the guard ends.
    void refuse(ErrorCode code, std::string reason);
    void onDeviceReadable(std::uint32_t id);
    void onHotplug();
    // Event nodes appeared, described from their capabilities: a keyboard among them is held at
    // once, before udev (and the desktop, which waits for udev) has seen it.
    void onNewNodes();
    // Time passed: heartbeat timeout and devices waiting for their keys to go up.
    void onTick();

    // Microseconds until onTick is due, or -1 for none.
    std::int64_t nextTickInUs();
    // The descriptors of the opened devices, by device id.
    std::vector<std::pair<std::uint32_t, int>> deviceFds() const;

    Exit exit() const { return exit_; }
    // What ended the guard, for stderr; never contains key data.
    const std::string& exitReason() const { return exitReason_; }

    // For tests and the benchmark: the ids of the devices held now (observed ones are not held).
    std::vector<std::uint32_t> grabbedIds() const;
    bool heartbeatTimedOut() const { return timedOut_; }

private:
    // Observed: read for its power and sleep keys, never grabbed.
    enum class State { Waiting, Grabbed, Observed, GivenBack };
    struct Device {
        DeviceCandidate candidate;
        DeviceKind kind = DeviceKind::Keyboard;
        bool keyboard = false; // udev calls it a keyboard (not only some keys)
        std::unique_ptr<InputDevice> input;
        State state = State::Waiting;
        bool refused = false; // the last grab failed (not a key held down)
        bool busy = false;    // ... because another program holds it
        // Appeared during the lock and not yet looked at by anyone else: taken even with a key
        // down (nobody else saw the press), and everything read from it is handed on.
        bool fresh = false;
        bool announced = false;
        std::int64_t grabbedAtUs = 0;
    };
    struct PendingClick {
        std::uint32_t seq = 0;
        bool down = false;
        std::int64_t readAtUs = 0;
    };

    void handle(const Record& record);
    void configure(const Configure& configure);
    void addDevice(const DeviceCandidate& candidate);
    void removeDevice(std::map<std::uint32_t, Device>::iterator it);
    // udev's description of a node taken from its capabilities: kept, or given back.
    void confirm(std::map<std::uint32_t, Device>::iterator it, const DeviceCandidate& udev);
    bool tryGrab(std::uint32_t id, Device& device);
    // The first DeviceAdded of a device grabbed or observed.
    void announce(std::uint32_t id, Device& device);
    void forward(std::uint32_t id, Device& device, const RawEvent& event);
    void applyVerdict(const Verdict& verdict);
    void expireClicks(std::int64_t now);
    void releaseResendButton();
    void giveBackAll();
    void fail(ErrorCode code, std::string reason);
    void finish(Exit exit, std::string reason);
    void send(const Message& message);

    DeviceLayer& layer_;
    Output& out_;
    Options options_;
    StreamOrder inOrder_{Role::Engine};
    RecordFramer framer_;
    std::uint32_t nextSeq_ = 1;
    std::uint32_t nextDeviceId_ = 1;
    std::map<std::uint32_t, Device> devices_;
    std::unique_ptr<ResendDevice> resend_;
    bool resendButtonDown_ = false;
    // When the re-sent button must come up at the latest (its release not passed in time).
    std::int64_t resendUpByUs_ = -1;
    std::deque<PendingClick> pendingClicks_;
    std::uint32_t lastEventSeq_ = 0;
    std::uint32_t lastVerdictSeq_ = 0;
    bool configured_ = false;
    bool blockPointers_ = false;
    bool timedOut_ = false;
    std::int64_t startedUs_ = 0;
    std::int64_t lastHeardUs_ = 0;
    std::vector<RawEvent> readBuffer_;
    Exit exit_ = Exit::Running;
    std::string exitReason_;
};

} // namespace pulcro::guard
