/*
 * Plays the operating system for tests: a single Services object answers the service calls from
 * the platform's public fields, so a test changes an answer by setting a field. Taps, timers,
 * players and level watches belong to whoever asked for them; the platform tracks them by raw
 * pointer or count, and their destructors undo that. Clocks, timers, queued work and events move
 * when the test drives them, with calls such as advance, runDueSingleShots or inject. The mutex
 * guards the call log, the background queue and the light values as Level reads and writes them;
 * the other state has no lock.
 */
#include "SimulatedPlatform.h"

#include <algorithm>
#include <cstdio>

namespace pulcro {

namespace {
std::string level(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}
const char* eventName(SessionEvent e) {
    switch (e) {
    case SessionEvent::prepareForSleep:
        return "prepareForSleep";
    case SessionEvent::screensBlanked:
        return "screensBlanked";
    case SessionEvent::sessionInactive:
        return "sessionInactive";
    case SessionEvent::prepareForShutdown:
        return "prepareForShutdown";
    case SessionEvent::sessionLocked:
        return "sessionLocked";
    }
    // Reached only by a value outside the cases above; with no default label, a compiler can still
    // warn when an enumerator is not handled.
    return "";
}
const char* inhibitionName(Inhibition i) {
    return i == Inhibition::delaySleepAndShutdown ? "sleep" : "powerKeys";
}
} // namespace

// The tap handed to the caller, who owns it. It starts detached and disabled, so inject() passes
// events by until both attach() and setEnabled(true) have been called.
struct SimulatedPlatform::Tap final : InputTap {
    SimulatedPlatform& p;
    TapScope scope;
    InputFilterCallback callback;
    void* userData;
    bool attached = false;
    bool enabled = false;
    Tap(SimulatedPlatform& platform, TapScope s, InputFilterCallback cb, void* data)
        : p(platform), scope(s), callback(cb), userData(data) {}
    ~Tap() override {
        p.record("tap.destroy");
        p.tap_ = nullptr;
    }
    void attach() override {
        p.record("tap.attach");
        attached = true;
    }
    void detach() override {
        p.record("tap.detach");
        attached = false;
    }
    void setEnabled(bool e) override {
        p.record(std::string("tap.enable ") + (e ? "1" : "0"));
        enabled = e;
    }
};

// Keeps the arguments of a tap request until answerTap() hands them to createTap. Destroying it
// before that withdraws the request.
struct SimulatedPlatform::Pending final : PendingTap {
    SimulatedPlatform& p;
    TapScope scope;
    InputFilterCallback callback;
    void* userData;
    TapAnswer answer;
    Pending(SimulatedPlatform& platform, TapScope s, InputFilterCallback cb, void* data,
            TapAnswer a)
        : p(platform), scope(s), callback(cb), userData(data), answer(std::move(a)) {}
    ~Pending() override {
        // answerTap() clears pending_ before it answers, and a newer request replaces it; in both
        // cases this one is no longer current and ends without a record.
        if (p.pending_ == this) {
            p.record("tap.abandon");
            p.pending_ = nullptr;
        }
    }
};

// Enters itself in the live set when made and leaves it when destroyed, which is the way to stop
// it. No clock drives it: its tick runs from fireRepeatingTimers().
struct SimulatedPlatform::Timer final : RepeatingTimer {
    SimulatedPlatform& p;
    std::function<void()> tick;
    Timer(SimulatedPlatform& platform, std::function<void()> t) : p(platform), tick(std::move(t)) {
        p.timers_.insert(this);
    }
    ~Timer() override {
        p.record("timer.stop");
        p.timers_.erase(this);
    }
};

// Keeps two counts by path: players_ goes down again on destruction, while plays_ only grows. Two
// players of one file count as 2 live, and as 1 after either is destroyed.
struct SimulatedPlatform::Player final : AudioPlayer {
    SimulatedPlatform& p;
    std::string path;
    float volume = 1.0f;
    bool playing = false;
    Player(SimulatedPlatform& platform, std::string file) : p(platform), path(std::move(file)) {
        ++p.players_[path];
    }
    ~Player() override { --p.players_[path]; }
    void setVolume(float v) override { volume = v; }
    void prepareToPlay() override {}
    bool isPlaying() const override { return playing; }
    void stop() override { playing = false; }
    void rewind() override {}
    void play() override {
        // Stays true until stop(), since no simulated sound runs to its end by itself.
        playing = true;
        ++p.plays_[path];
        p.record("audio.play " + path);
    }
};

// Registers for reportLevelChanges() as long as it lives. Its start is recorded by watchChanges;
// its end leaves no record and shows only in the count of live watches.
struct SimulatedPlatform::LevelWatchStub final : LevelWatch {
    SimulatedPlatform& p;
    std::function<void()> onChange;
    LevelWatchStub(SimulatedPlatform& platform, std::function<void()> f)
        : p(platform), onChange(std::move(f)) {
        p.levelWatches_.insert(this);
    }
    ~LevelWatchStub() override { p.levelWatches_.erase(this); }
};

// Holds a reference to the platform and hardly any state of its own. The lights and the Fn mode
// are separate member objects because their read() differs from the CapsLock one only in its
// return type, which one class cannot override side by side.
struct SimulatedPlatform::Services final : InputTapService,
                                           InputAccess,
                                           LockModes,
                                           CapsLock,
                                           PointingDevices,
                                           SessionEvents,
                                           Inhibitors,
                                           Workspace,
                                           AudioService,
                                           ResourceLocator,
                                           Clock,
                                           MainQueue,
                                           Timers,
                                           UpdateFramework {
    // Must stay the first member: the initialisers of brightness, backlight, fn and keyboard below
    // use it, and members are initialised in order of declaration.
    SimulatedPlatform& p;
    explicit Services(SimulatedPlatform& platform) : p(platform) {}

    // One class serves both lights: the member pointers say which platform fields hold the value
    // and the two flags. They are followed at each call, so a field changed by the test counts at
    // once.
    struct Level final : LightLevel {
        SimulatedPlatform& p;
        std::optional<double> SimulatedPlatform::*field;
        bool SimulatedPlatform::*exists_;
        bool SimulatedPlatform::*reports;
        const char* name;
        Level(SimulatedPlatform& platform, std::optional<double> SimulatedPlatform::*f,
              bool SimulatedPlatform::*e, bool SimulatedPlatform::*r, const char* n)
            : p(platform), field(f), exists_(e), reports(r), name(n) {}
        bool exists() const override { return p.*exists_; }
        std::unique_ptr<LevelWatch> watchChanges(std::function<void()> onChange) override {
            // A light that reports no changes gives no watch, and the attempt is not recorded.
            if (!(p.*reports))
                return nullptr;
            p.record(std::string(name) + ".watch");
            return std::make_unique<LevelWatchStub>(p, std::move(onChange));
        }
        std::optional<double> read() override {
            // Takes the lock itself instead of calling record(), so that the log entry and the
            // value change hands together. Calling record() while holding it would lock the same
            // non-recursive mutex twice.
            std::lock_guard lock(p.mutex_);
            p.calls_.push_back(std::string(name) + ".read");
            return p.*field;
        }
        void write(double v) override {
            std::lock_guard lock(p.mutex_);
            p.calls_.push_back(std::string(name) + ".write " + level(v));
            // Sets a value even where there was none, so a light that read as empty is readable
            // after a write.
            p.*field = v;
        }
        // The value is in place as soon as it is stored, so there is nothing to wait for; only the
        // recorded name tells this from write().
        void writeAndWait(double v) override {
            std::lock_guard lock(p.mutex_);
            p.calls_.push_back(std::string(name) + ".writeAndWait " + level(v));
            p.*field = v;
        }
    };
    Level brightness{p, &SimulatedPlatform::brightness, &SimulatedPlatform::brightnessExists,
                     &SimulatedPlatform::brightnessReportsChanges, "brightness"};
    Level backlight{p, &SimulatedPlatform::backlight, &SimulatedPlatform::backlightExists,
                    &SimulatedPlatform::backlightReportsChanges, "backlight"};

    struct Fn final : FnKeyMode {
        SimulatedPlatform& p;
        explicit Fn(SimulatedPlatform& platform) : p(platform) {}
        FnKeyModeState read() override {
            p.record("fn.read");
            // An absent preference reads as off with no places, while one set to off has the place
            // "fn" with "0"; the places are what tells the two apart.
            FnKeyModeState state{p.fnState.value_or(false), {}};
            if (p.fnState)
                state.places = {{"fn", *p.fnState ? "1" : "0"}};
            return state;
        }
        void writeFunctionKeysFirst() override {
            p.record("fn.write 1");
            p.fnState = true;
        }
        // What was read comes back; a preference that was absent is then written as off.
        void restore(const FnKeyModeState& saved) override {
            // Only functionKeysFirst is used; the saved places play no part.
            p.record(std::string("fn.write ") + (saved.functionKeysFirst ? "1" : "0"));
            p.fnState = saved.functionKeysFirst;
        }
    };
    Fn fn{p};

    struct Keyboard final : KeyboardHardware {
        SimulatedPlatform& p;
        // Holds one listener: a further onChange() replaces the one before. changeKeyboardFacts()
        // calls it.
        std::function<void()> changed;
        explicit Keyboard(SimulatedPlatform& platform) : p(platform) {}
        KeyboardHardwareFacts facts() override { return p.keyboardFacts; }
        void onChange(std::function<void()> c) override { changed = std::move(c); }
    };
    Keyboard keyboard{p};

    std::unique_ptr<InputTap> createTap(TapScope scope, InputFilterCallback cb,
                                        void* data) override {
        // Recorded ahead of the availability check, so a refused attempt shows in the log as well.
        p.record(std::string("tap.create ") +
                 (scope == TapScope::keyboard ? "keyboard" : "keyboard+pointer"));
        if (!p.tapAvailable)
            return nullptr;
        // Set only when a tap is made, and kept after that tap is gone.
        p.lastScope_ = scope;
        auto tap = std::make_unique<Tap>(p, scope, cb, data);
        // A plain pointer for inject() to find the tap by; the caller owns it, and the tap's
        // destructor resets this to null.
        p.tap_ = tap.get();
        return tap;
    }
    std::unique_ptr<PendingTap> requestTap(TapScope scope, InputFilterCallback cb, void* data,
                                           TapAnswer answer) override {
        // Without the delay the interface's own requestTap handles the call, and no "tap.request"
        // is recorded here.
        if (!p.tapAnswersLater)
            return InputTapService::requestTap(scope, cb, data, std::move(answer));
        p.record(std::string("tap.request ") +
                 (scope == TapScope::keyboard ? "keyboard" : "keyboard+pointer"));
        auto pending = std::make_unique<Pending>(p, scope, cb, data, std::move(answer));
        p.pending_ = pending.get();
        return pending;
    }
    TapRefusal lastRefusal() const override { return p.tapRefusal; }
    KeyCodeSet undeliverableKeys() const override {
        // The full-screen set counts only when a choice is offered and full screen is picked; with
        // lockModeChoice false, lockMode has no influence.
        return p.lockModeChoice && p.lockMode == LockMode::fullScreen ? p.fullScreenUndeliverable
                                                                      : p.undeliverable;
    }
    bool offersChoice() const override { return p.lockModeChoice; }
    LockMode mode() const override { return p.lockMode; }
    void setMode(LockMode mode) override {
        // The wish is recorded even where no choice is offered; in that case the mode stays as it
        // was.
        p.record(mode == LockMode::complete ? "lockMode complete" : "lockMode fullScreen");
        if (p.lockModeChoice)
            p.lockMode = mode;
    }
    void setHoldWindow(HoldWindow* window) override { p.holdWindow = window; }
    bool seesBuiltInPointerOnly() const override { return p.builtInPointerOnly; }
    bool holdsPowerKey() const override { return p.tapHoldsPowerKey; }

    bool isGranted(bool prompt) override {
        p.record(std::string("access ") + (prompt ? "prompt" : "noprompt"));
        return p.accessGranted;
    }
    InputAccessRoute route() const override {
        // A scripted route wins over accessGranted, so the two can be set to disagree.
        if (p.route)
            return *p.route;
        return p.accessGranted ? InputAccessRoute::x11Grab : InputAccessRoute::notPermitted;
    }

    std::optional<bool> read() override {
        p.record("caps.read");
        return p.capsState;
    }
    void set(bool on) override {
        p.record(std::string("caps.set ") + (on ? "1" : "0"));
        // An unreadable state stays unreadable: set() is recorded but creates no value.
        if (p.capsState)
            p.capsState = on;
    }

    std::vector<PointingDevice> list() override {
        p.record("pointing.list");
        return p.devices;
    }

    WatchToken watch(SessionEvent e, std::function<void()> handler) override {
        p.record(std::string("watch ") + eventName(e));
        // Tokens count up from 1 and are not reused after unwatch(). As the map is sorted by
        // token, handlers are later called in the order they were registered.
        const WatchToken t = p.nextToken_++;
        p.watchers_[t] = {e, std::move(handler)};
        return t;
    }
    void unwatch(WatchToken t) override {
        auto it = p.watchers_.find(t);
        // An unknown or already removed token is ignored and leaves no record.
        if (it != p.watchers_.end()) {
            p.record(std::string("unwatch ") + eventName(it->second.first));
            p.watchers_.erase(it);
        }
    }

    InhibitorToken take(Inhibition what, const std::string& why) override {
        p.record(std::string("inhibit.take ") + inhibitionName(what));
        // Stored before the refusal check, so the reason of a refused request can be read too.
        p.inhibitionReasons[what] = why;
        if (p.refusedInhibitions.count(what))
            return 0;
        // Numbering starts at 1, which leaves 0 free to mean that nothing is held.
        const InhibitorToken t = p.nextInhibitor_++;
        p.inhibitions_[t] = what;
        return t;
    }
    void release(InhibitorToken t) override {
        auto it = p.inhibitions_.find(t);
        // Makes release(0) after a refusal, or a second release of one token, a call without
        // effect or record.
        if (it == p.inhibitions_.end())
            return;
        p.record(std::string("inhibit.release ") + inhibitionName(it->second));
        p.inhibitions_.erase(it);
    }

    void openSettings(SettingsLocation loc) override {
        switch (loc) {
        case SettingsLocation::inputAccess:
            p.record("open inputAccess");
            break;
        case SettingsLocation::keyboard:
            p.record("open keyboard");
            break;
        case SettingsLocation::privacyNote:
            p.record("open privacyNote");
            break;
        }
    }
    bool canOpenSettings(SettingsLocation loc) const override {
        return loc != SettingsLocation::keyboard || p.keyboardSettingsAvailable;
    }
    void activateApplication() override { p.record("activate"); }
    std::uint64_t keyboardFocusWindow() const override {
        // Calling an empty std::function would throw, hence the check.
        return p.keyboardFocusWindow ? p.keyboardFocusWindow() : 0;
    }
    bool canRequestReview() const override { return p.reviewAvailable; }
    void requestReview() override { p.record("review.request"); }

    std::unique_ptr<AudioPlayer> createPlayer(const std::string& path) override {
        // Fails before a Player exists, so the live count of this path does not change.
        if (p.unplayableFiles.count(path))
            return nullptr;
        return std::make_unique<Player>(p, path);
    }
    void holdOutput(bool held) override { p.audioOutputHeld = held; }

    std::optional<std::string> resourcePath(const std::string& name, const std::string& ext,
                                            const std::string& sub) const override {
        // For example "Sounds", "tick" and "mp3" give "Sounds/tick.mp3", and an empty folder gives
        // "tick.mp3". The dot is always added, so an empty extension leaves "tick.".
        const std::string key = (sub.empty() ? "" : sub + "/") + name + "." + ext;
        auto it = p.resources.find(key);
        if (it == p.resources.end())
            return std::nullopt;
        return it->second;
    }
    QString programVersion() const override { return p.programVersion; }

    std::chrono::system_clock::time_point wallNow() const override { return p.wall; }
    std::chrono::steady_clock::time_point monotonicNow() const override { return p.monotonic; }

    void setDrainCallback(Callback cb, void* data) override {
        p.drain_ = cb;
        p.drainData_ = data;
    }
    // Steps are run when the test drains the queue.
    void wake() override {}

    std::unique_ptr<RepeatingTimer> startRepeating(double interval,
                                                   std::function<void()> tick) override {
        // The interval survives only in this record; firing does not depend on it.
        p.record("timer.start " + level(interval));
        return std::make_unique<Timer>(p, std::move(tick));
    }
    void singleShot(double delay, std::function<void()> work) override {
        // The due time is fixed now, from the simulated monotonic clock. Even a delay of 0 waits
        // for runDueSingleShots().
        p.shots_.push_back({p.monotonic + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::duration<double>(delay)),
                            std::move(work)});
    }
    void runInBackground(std::function<void()> work) override {
        // Runs on the calling thread before returning, with no lock held, so the work may itself
        // record calls.
        if (p.backgroundInline) {
            work();
            return;
        }
        std::lock_guard lock(p.mutex_);
        p.background_.push_back(std::move(work));
    }

    std::unique_ptr<UpdateController> startController() override {
        // Recorded whether or not a factory is set; without one the caller gets null.
        p.record("update.start");
        return p.updateControllerFactory ? p.updateControllerFactory() : nullptr;
    }
};

// Services only stores references and member pointers while it is built. It must not record a call
// there, because mutex_ and calls_ are declared after services_ and do not exist yet.
SimulatedPlatform::SimulatedPlatform() : services_(std::make_unique<Services>(*this)) {}
// Defined here, where Services is a complete type, as the unique_ptr needs that to delete it.
SimulatedPlatform::~SimulatedPlatform() = default;

// The caller must not hold mutex_, which cannot be locked twice by one thread.
void SimulatedPlatform::record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> SimulatedPlatform::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void SimulatedPlatform::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

FilterResult SimulatedPlatform::inject(const InputEvent& event) {
    if (!tap_ || !tap_->attached)
        return FilterResult::pass;
    // A tapLost event reaches a disabled tap too, so that its owner can learn of the loss; the tap
    // must still be attached and have the event in its scope.
    if (!tap_->enabled && event.kind != InputKind::tapLost)
        return FilterResult::pass;
    // Outside the tap's scope the event goes to the other programs untouched.
    if (!tapDelivers(tap_->scope, event))
        return FilterResult::pass;
    return tap_->callback(event, tap_->userData);
}

void SimulatedPlatform::drainMainQueue() {
    if (drain_)
        drain_(drainData_);
}

void SimulatedPlatform::fireRepeatingTimers() {
    // Walks a copy, since a tick may start or stop timers and so change the set. The lookup before
    // each call skips timers destroyed meanwhile, and ones started by a tick wait for the next
    // round.
    std::vector<Timer*> live(timers_.begin(), timers_.end());
    for (Timer* t : live) {
        if (timers_.count(t))
            t->tick();
    }
}

void SimulatedPlatform::reportLevelChanges() {
    // Copied and checked again for the same reason as the timers: a callback may drop a watch that
    // is still ahead in the list.
    std::vector<LevelWatchStub*> live(levelWatches_.begin(), levelWatches_.end());
    for (LevelWatchStub* w : live) {
        if (levelWatches_.count(w))
            w->onChange();
    }
}

void SimulatedPlatform::runBackgroundWork() {
    for (;;) {
        std::function<void()> work;
        {
            // The lock covers only taking the item out. The work runs unlocked, so it may record
            // calls or queue more work, which this same loop then runs too.
            std::lock_guard lock(mutex_);
            if (background_.empty())
                return;
            work = std::move(background_.front());
            background_.pop_front();
        }
        work();
    }
}

void SimulatedPlatform::runDueSingleShots() {
    for (;;) {
        // Takes the first due shot in the order of queueing, not of due time: after advance(3), a
        // shot of 2 s queued before one of 1 s runs first. The search restarts each time because
        // work may add shots and invalidate the iterator.
        auto it = std::find_if(shots_.begin(), shots_.end(),
                               [&](const Shot& s) { return s.due <= monotonic; });
        if (it == shots_.end())
            return;
        // Moved out and erased before it runs, so a nested call cannot run the same shot again.
        auto work = std::move(it->work);
        shots_.erase(it);
        work();
    }
}

// Only moves the clocks: advance(1.5) adds 1,500,000,000 ns to the monotonic one but runs nothing.
// Call runDueSingleShots() afterwards for the shots that have become due.
void SimulatedPlatform::advance(double seconds) {
    wall += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
    monotonic += std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(seconds));
}

void SimulatedPlatform::emitSessionEvent(SessionEvent event) {
    // Handlers are copied first because they may call watch() or unwatch(), which change the map.
    // One unwatched by an earlier handler during this event is therefore still called.
    std::vector<std::function<void()>> handlers;
    for (auto& [token, w] : watchers_) {
        if (w.first == event)
            handlers.push_back(w.second);
    }
    for (auto& h : handlers)
        h();
}

int SimulatedPlatform::liveRepeatingTimers() const {
    return static_cast<int>(timers_.size());
}

std::size_t SimulatedPlatform::pendingBackgroundWork() const {
    std::lock_guard lock(mutex_);
    return background_.size();
}

int SimulatedPlatform::playCount(const std::string& path) const {
    // Looks up with find, as operator[] would add an entry and is not available in a const method.
    auto it = plays_.find(path);
    return it == plays_.end() ? 0 : it->second;
}

int SimulatedPlatform::livePlayers(const std::string& path) const {
    auto it = players_.find(path);
    return it == players_.end() ? 0 : it->second;
}

bool SimulatedPlatform::answerTap() {
    Pending* pending = pending_;
    if (!pending)
        return false;
    // Answered: destroying the request from within the answer abandons nothing.
    pending_ = nullptr;
    // The answer may destroy the request, so the function is moved out of it first. The other
    // fields are read for createTap before the answer is entered; with tapAvailable false it
    // receives null.
    TapAnswer answer = std::move(pending->answer);
    answer(services_->createTap(pending->scope, pending->callback, pending->userData));
    return true;
}

InputTapService& SimulatedPlatform::inputTap() {
    if (inputTapOverride)
        return *inputTapOverride;
    return *services_;
}
InputAccess& SimulatedPlatform::inputAccess() {
    return *services_;
}
LockModes& SimulatedPlatform::lockModes() {
    return *services_;
}
KeyboardHardware& SimulatedPlatform::keyboardHardware() {
    return services_->keyboard;
}

void SimulatedPlatform::changeKeyboardFacts(const KeyboardHardwareFacts& facts) {
    // Stored before the listener is told, so that a facts() call from within it gets the new
    // answer.
    keyboardFacts = facts;
    if (services_->keyboard.changed)
        services_->keyboard.changed();
}

FnKeyMode& SimulatedPlatform::fnKeyMode() {
    return fnKeyModeOverride ? *fnKeyModeOverride : services_->fn;
}
CapsLock& SimulatedPlatform::capsLock() {
    return *services_;
}
LightLevel& SimulatedPlatform::displayBrightness() {
    return brightnessOverride ? *brightnessOverride : services_->brightness;
}
LightLevel& SimulatedPlatform::keyboardBacklight() {
    return backlightOverride ? *backlightOverride : services_->backlight;
}
PointingDevices& SimulatedPlatform::pointingDevices() {
    return *services_;
}
SessionEvents& SimulatedPlatform::sessionEvents() {
    // With an override, watches go to that object, and emitSessionEvent() and watcherCount() know
    // nothing of them.
    return sessionEventsOverride ? *sessionEventsOverride : *services_;
}
Inhibitors& SimulatedPlatform::inhibitors() {
    return inhibitorsOverride ? *inhibitorsOverride : *services_;
}
std::multiset<Inhibition> SimulatedPlatform::heldInhibitions() const {
    // A multiset, because one kind may be held several times: two takes of the same kind count as
    // 2 until one is released.
    std::multiset<Inhibition> held;
    for (const auto& [token, what] : inhibitions_)
        held.insert(what);
    return held;
}
Workspace& SimulatedPlatform::workspace() {
    return *services_;
}
AudioService& SimulatedPlatform::audio() {
    return *services_;
}
ResourceLocator& SimulatedPlatform::resourceLocator() {
    return *services_;
}
Clock& SimulatedPlatform::clock() {
    return *services_;
}
MainQueue& SimulatedPlatform::mainQueue() {
    return *services_;
}
Timers& SimulatedPlatform::timers() {
    return timersOverride ? *timersOverride : *services_;
}
UpdateFramework& SimulatedPlatform::updateFramework() {
    return *services_;
}

} // namespace pulcro
