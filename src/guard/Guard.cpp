#include "guard/Guard.h"

#include "guard/DeviceRules.h"

#include <linux/input.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <utility>

namespace pulcro::guard {

Guard::Guard(DeviceLayer& layer, Output& out, Options options)
    : layer_(layer), out_(out), options_(options) {
    startedUs_ = lastHeardUs_ = layer_.nowUs();
    send(Hello{Role::Guard});
}

Guard::~Guard() {
    giveBackAll();
}

void Guard::send(const Message& message) {
    out_.send(encode(nextSeq_++, message));
}

void Guard::onInput(std::span<const std::uint8_t> bytes) {
    if (exit_ != Exit::Running)
        return;
    framer_.feed(bytes, [this](const RecordBytes& raw) {
        const DecodeResult decoded = decode(raw);
        if (!decoded.record) {
            fail(decoded.error == DecodeError::BadVersion ? ErrorCode::Version
                                                          : ErrorCode::Malformed,
                 describe(decoded.error));
            return false;
        }
        if (!inOrder_.accept(*decoded.record)) {
            fail(ErrorCode::OutOfOrder, "record out of order from the engine");
            return false;
        }
        handle(*decoded.record);
        return exit_ == Exit::Running;
    });
}

void Guard::handle(const Record& record) {
    const std::int64_t now = layer_.nowUs();
    const std::int64_t silentUs = now - lastHeardUs_;
    lastHeardUs_ = now;
    if (timedOut_) {
        // The engine is back: hold the devices again and tell it, so that it re-enables its tap
        // the way it does after the system disabled one for being too slow.
        timedOut_ = false;
        for (auto& [id, device] : devices_)
            if (device.state == State::GivenBack)
                device.state = State::Waiting;
        for (auto& [id, device] : devices_)
            if (device.state == State::Waiting)
                tryGrab(id, device);
        send(HeartbeatTimeout{static_cast<std::uint32_t>(silentUs / 1000)});
    }
    std::visit(detail::Overload{
                   [&](const Configure& c) { configure(c); },
                   [&](const Verdict& v) { applyVerdict(v); },
                   [&](const Release&) {
                       giveBackAll();
                       send(Released{});
                       finish(Exit::Done, "released by the engine");
                   },
                   [](const auto&) {},
               },
               record.message);
}

void Guard::configure(const Configure& c) {
    configured_ = true;
    blockPointers_ = c.blockPointerDevices;
    if (blockPointers_) {
        resend_ = layer_.makeResendDevice();
        if (!resend_) {
            fail(ErrorCode::ResendDevice, "cannot create the re-send device (uinput)");
            return;
        }
    }
    for (const DeviceCandidate& candidate : layer_.list())
        addDevice(candidate);
    std::uint32_t grabbed = 0, waiting = 0, keyboards = 0, observed = 0;
    bool busyKeyboard = false;
    for (const auto& [id, device] : devices_) {
        (device.state == State::Grabbed    ? grabbed
         : device.state == State::Observed ? observed
                                           : waiting)++;
        if (!device.keyboard)
            continue;
        // Held, or waiting only for its keys to go up: it will be held.
        if (device.state == State::Grabbed || !device.refused)
            ++keyboards;
        busyKeyboard = busyKeyboard || device.busy;
    }
    // Power buttons and media keys alone are no lock: every key typed would reach the desktop.
    if (keyboards == 0) {
        if (busyKeyboard)
            fail(ErrorCode::KeyboardBusy, "another program holds every keyboard");
        else
            fail(ErrorCode::NoKeyboard, "no keyboard of this seat could be opened");
        return;
    }
    send(DeviceListEnd{grabbed, waiting, keyboards, observed});
}

void Guard::addDevice(const DeviceCandidate& candidate) {
    const auto kind = DeviceRules::classify(candidate, blockPointers_);
    if (!kind || !DeviceRules::onSeat(candidate, options_.seat))
        return;
    for (const auto& [id, device] : devices_)
        if (device.candidate.key == candidate.key)
            return;
    auto input = layer_.open(candidate);
    if (!input)
        return;
    const std::uint32_t id = nextDeviceId_++;
    Device& device = devices_[id];
    device.candidate = candidate;
    device.kind = *kind;
    device.keyboard = *kind != DeviceKind::Observed && DeviceRules::isKeyboard(candidate);
    device.fresh = candidate.fromCapabilities;
    device.input = std::move(input);
    device.state = timedOut_ ? State::GivenBack : State::Waiting;
    if (device.state == State::Waiting)
        tryGrab(id, device);
}

void Guard::removeDevice(std::map<std::uint32_t, Device>::iterator it) {
    const std::uint32_t id = it->first;
    const bool announced = it->second.announced;
    // A pad unplugged between a passed press and its release would leave the button down.
    if (it->second.kind == DeviceKind::BuiltInPointer)
        releaseResendButton();
    devices_.erase(it); // closing the node ends its grab
    if (announced)
        send(DeviceRemoved{id});
}

bool Guard::tryGrab(std::uint32_t id, Device& device) {
    const bool fresh = std::exchange(device.fresh, false);
    if (device.kind == DeviceKind::Observed) {
        // Nothing is taken from anyone, so a key down does not matter; what it sent before
        // this moment is not reported.
        device.state = State::Observed;
        device.grabbedAtUs = fresh ? 0 : layer_.nowUs();
        announce(id, device);
        return true;
    }
    // Taking a device while a key is down would leave the desktop with a press and no release.
    if (!fresh && device.input->anyKeyDown()) {
        device.refused = device.busy = false;
        return false;
    }
    // Read before the grab: an event stamped later may have reached only the guard, so it must
    // be handed on rather than skipped. A fresh node's events reached no one else at all.
    const std::int64_t grabbingAt = fresh ? 0 : layer_.nowUs();
    const InputDevice::Grab grab = device.input->grab();
    device.refused = grab != InputDevice::Grab::taken;
    device.busy = grab == InputDevice::Grab::busy;
    if (device.refused)
        return false;
    // A key that went down between the look and the grab: give it back and look again later.
    if (!fresh && device.input->anyKeyDown()) {
        device.input->ungrab();
        return false;
    }
    device.state = State::Grabbed;
    device.grabbedAtUs = grabbingAt;
    announce(id, device);
    return true;
}

void Guard::announce(std::uint32_t id, Device& device) {
    if (device.announced)
        return;
    device.announced = true;
    send(DeviceAdded{id, device.kind, device.candidate.bus, device.candidate.vendor,
                     device.candidate.product});
}

void Guard::onDeviceReadable(std::uint32_t id) {
    auto it = devices_.find(id);
    if (it == devices_.end() || exit_ != Exit::Running)
        return;
    readBuffer_.clear();
    const bool alive = it->second.input->read(readBuffer_);
    // Events of a device not held are drained and forgotten: the desktop has them already.
    if (it->second.state == State::Grabbed || it->second.state == State::Observed)
        for (const RawEvent& event : readBuffer_)
            forward(id, it->second, event);
    if (!alive)
        removeDevice(it);
}

void Guard::forward(std::uint32_t id, Device& device, const RawEvent& event) {
    // Events queued before the grab were delivered to everyone else too.
    if (event.timeUs < device.grabbedAtUs)
        return;
    if (event.type != EV_KEY && event.type != EV_REL && event.type != EV_ABS)
        return;
    // Of a device read beside everyone else, only what the lock needs: the lid and whatever
    // else it carries are none of Pulcro's business.
    if (device.kind == DeviceKind::Observed && !DeviceRules::reportsObserved(event))
        return;
    const bool leftButton = device.kind == DeviceKind::BuiltInPointer && event.type == EV_KEY &&
                            event.code == BTN_LEFT && event.value != 2;
    // The pad's own button is up: the re-sent one follows within the deadline, answered or not.
    if (leftButton && event.value == 0 && resendButtonDown_ && resendUpByUs_ < 0)
        resendUpByUs_ = event.timeUs + options_.clickDeadlineUs;
    if (!configured_ || out_.congested())
        return;
    const std::uint32_t seq = nextSeq_;
    send(Event{id, device.kind, event.type, event.code, event.value});
    lastEventSeq_ = seq;
    if (leftButton) {
        if (pendingClicks_.size() >= options_.maxPendingClicks)
            pendingClicks_.pop_front();
        pendingClicks_.push_back(PendingClick{seq, event.value != 0, event.timeUs});
    }
}

void Guard::applyVerdict(const Verdict& v) {
    if (v.eventSeq <= lastVerdictSeq_ || v.eventSeq > lastEventSeq_) {
        fail(ErrorCode::OutOfOrder, "verdict for an event not sent or already answered");
        return;
    }
    lastVerdictSeq_ = v.eventSeq;
    // Unanswered clicks count as dropped; an unanswered release still lets the button go up.
    while (!pendingClicks_.empty() && pendingClicks_.front().seq < v.eventSeq) {
        if (!pendingClicks_.front().down)
            releaseResendButton();
        pendingClicks_.pop_front();
    }
    if (pendingClicks_.empty() || pendingClicks_.front().seq != v.eventSeq)
        return;
    const PendingClick click = pendingClicks_.front();
    pendingClicks_.pop_front();
    if (!click.down) {
        // The pad's button is up, whatever the verdict: so is the re-sent one.
        releaseResendButton();
        return;
    }
    // A press answered late would click wherever the pointer is by now.
    const bool inTime = layer_.nowUs() - click.readAtUs <= options_.clickDeadlineUs;
    if (v.pass && inTime && resend_ && !resendButtonDown_ && resend_->emitLeftButton(true)) {
        resendButtonDown_ = true;
        resendUpByUs_ = -1;
    }
}

void Guard::releaseResendButton() {
    if (resend_ && resendButtonDown_ && resend_->emitLeftButton(false))
        resendButtonDown_ = false;
    resendUpByUs_ = -1;
}

void Guard::expireClicks(std::int64_t now) {
    if (resendButtonDown_ && resendUpByUs_ >= 0 && now >= resendUpByUs_)
        releaseResendButton();
}

void Guard::onNewNodes() {
    if (exit_ != Exit::Running)
        return;
    for (const DeviceCandidate& candidate : layer_.readNewNodes())
        if (configured_)
            addDevice(candidate);
}

void Guard::confirm(std::map<std::uint32_t, Device>::iterator it, const DeviceCandidate& udev) {
    const auto kind = DeviceRules::classify(udev, blockPointers_);
    const bool ours = kind && DeviceRules::onSeat(udev, options_.seat);
    if (ours && *kind == it->second.kind) {
        it->second.candidate = udev;
        it->second.keyboard = *kind != DeviceKind::Observed && DeviceRules::isKeyboard(udev);
        return;
    }
    // Another seat's device, a mouse, or the guard's own: the desktop opens it once udev is
    // done, and finds it free.
    removeDevice(it);
    if (ours)
        addDevice(udev);
}

void Guard::onHotplug() {
    if (exit_ != Exit::Running)
        return;
    for (Hotplug& change : layer_.readHotplug()) {
        if (change.added) {
            if (!configured_)
                continue;
            auto it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& entry) {
                return entry.second.candidate.key == change.device.key;
            });
            if (it != devices_.end() && it->second.candidate.fromCapabilities)
                confirm(it, change.device);
            else
                addDevice(change.device);
            continue;
        }
        for (auto it = devices_.begin(); it != devices_.end(); ++it)
            if (it->second.candidate.key == change.device.key) {
                removeDevice(it);
                break;
            }
    }
}

void Guard::onTick() {
    if (exit_ != Exit::Running)
        return;
    const std::int64_t now = layer_.nowUs();
    if (now - lastHeardUs_ >= options_.heartbeatTimeoutUs) {
        if (!configured_) {
            fail(ErrorCode::OutOfOrder, "no configuration from the engine");
            return;
        }
        if (!timedOut_) {
            timedOut_ = true;
            giveBackAll();
        }
    }
    expireClicks(now);
    for (auto& [id, device] : devices_)
        if (device.state == State::Waiting)
            tryGrab(id, device);
}

std::int64_t Guard::nextTickInUs() {
    if (exit_ != Exit::Running)
        return -1;
    bool waiting = false;
    for (const auto& [id, device] : devices_)
        waiting = waiting || device.state == State::Waiting;
    const std::int64_t now = layer_.nowUs();
    std::int64_t due =
        timedOut_ ? -1
                  : std::max<std::int64_t>(0, lastHeardUs_ + options_.heartbeatTimeoutUs - now);
    if (waiting)
        due = due < 0 ? options_.retryUs : std::min(due, options_.retryUs);
    if (resendButtonDown_ && resendUpByUs_ >= 0) {
        const std::int64_t up = std::max<std::int64_t>(0, resendUpByUs_ - now);
        due = due < 0 ? up : std::min(due, up);
    }
    return due;
}

std::vector<std::pair<std::uint32_t, int>> Guard::deviceFds() const {
    std::vector<std::pair<std::uint32_t, int>> fds;
    for (const auto& [id, device] : devices_)
        fds.emplace_back(id, device.input->fd());
    return fds;
}

std::vector<std::uint32_t> Guard::grabbedIds() const {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, device] : devices_)
        if (device.state == State::Grabbed)
            ids.push_back(id);
    return ids;
}

void Guard::giveBackAll() {
    releaseResendButton();
    pendingClicks_.clear();
    for (auto& [id, device] : devices_) {
        if (device.state == State::Grabbed)
            device.input->ungrab();
        device.state = State::GivenBack;
    }
}

void Guard::onEndOfInput() {
    if (exit_ != Exit::Running)
        return;
    giveBackAll();
    if (framer_.midRecord())
        finish(Exit::ProtocolError, "the engine closed its pipe in the middle of a record");
    else
        finish(Exit::Done, "the engine closed its pipe");
}

void Guard::onOutputClosed() {
    if (exit_ != Exit::Running)
        return;
    giveBackAll();
    finish(Exit::Done, "the engine stopped reading");
}

void Guard::onSignal(int signal) {
    if (exit_ != Exit::Running)
        return;
    giveBackAll();
    finish(Exit::Done, std::string("stopped by signal ") + sigabbrev_np(signal));
}

void Guard::onSessionInactive() {
    if (exit_ != Exit::Running)
        return;
    giveBackAll();
    send(Error{ErrorCode::SessionEnded});
    finish(Exit::Done, "the session stopped being active");
}

void Guard::onOutputOverrun() {
    if (exit_ != Exit::Running)
        return;
    // No record can tell the engine any more: it has not read the last ones.
    giveBackAll();
    finish(Exit::SetupError, "Pulcro stopped reading the guard's records; gave everything back");
}

void Guard::refuse(ErrorCode code, std::string reason) {
    if (exit_ == Exit::Running)
        fail(code, std::move(reason));
}

void Guard::fail(ErrorCode code, std::string reason) {
    giveBackAll();
    send(Error{code});
    const bool protocol =
        code == ErrorCode::Malformed || code == ErrorCode::OutOfOrder || code == ErrorCode::Version;
    finish(protocol ? Exit::ProtocolError : Exit::SetupError, std::move(reason));
}

void Guard::finish(Exit exit, std::string reason) {
    exit_ = exit;
    exitReason_ = std::move(reason);
    // Every node is closed at once: nothing stays held even for the time it takes to exit.
    devices_.clear();
}

} // namespace pulcro::guard
