#pragma once

#include "platform/Platform.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pulcro {

// An in-memory platform for tests: every service is scriptable, and every call is recorded in
// order in calls() ("tap.create keyboard", "fn.write 1", ...).
class SimulatedPlatform final : public Platform {
public:
    SimulatedPlatform();
    ~SimulatedPlatform() override;

    // --- scripting -------------------------------------------------------------------------
    bool tapAvailable = true; // false: createTap returns no tap
    // A tap asked for is answered only by answerTap() (a password dialog, the guard starting).
    bool tapAnswersLater = false;
    TapRefusal tapRefusal; // why, when no tap is made
    KeyCodeSet undeliverable;
    // Where the user picks the way to lock: the pick, and what a full-screen lock cannot deliver.
    bool lockModeChoice = false;
    LockMode lockMode = LockMode::complete;
    KeyCodeSet fullScreenUndeliverable;
    HoldWindow* holdWindow = nullptr; // the last setHoldWindow
    bool builtInPointerOnly = false;  // the tap sees the built-in pad's pointer events only
    bool tapHoldsPowerKey = false;    // the tap holds the power key itself (an evdev grab)
    bool accessGranted = true;
    // The way a lock takes the input; none: the X11 grab when access is granted, else not
    // permitted.
    std::optional<InputAccessRoute> route;
    bool reviewAvailable = true;           // the system has a rating prompt
    bool keyboardSettingsAvailable = true; // a keyboard settings program is installed
    std::optional<bool> fnState;           // none: the preference is absent (reads false)
    std::optional<bool> capsState;         // none: unreadable
    std::optional<double> brightness;
    std::optional<double> backlight;
    bool brightnessExists = true; // false: the machine has no such light
    bool backlightExists = true;
    bool brightnessReportsChanges = false; // true: watchChanges gives a watch
    bool backlightReportsChanges = false;
    std::vector<PointingDevice> devices;
    KeyboardHardwareFacts keyboardFacts;          // what the built-in keyboard is said to be
    std::set<Inhibition> refusedInhibitions;      // take answers 0 for these
    std::map<std::string, std::string> resources; // "Sounds/name.ext" or "name.ext" -> path
    QString programVersion;                       // empty: the program has no version
    std::set<std::string> unplayableFiles;        // createPlayer fails for these paths
    bool audioOutputHeld = false;                 // the last holdOutput
    std::chrono::steady_clock::time_point monotonic{};
    std::chrono::system_clock::time_point wall{std::chrono::seconds(1'000'000'000)};
    bool backgroundInline = false; // run background work at once instead of queueing it
    // Real or instrumented services used in place of the simulated ones (none: simulated).
    FnKeyMode* fnKeyModeOverride = nullptr;
    InputTapService* inputTapOverride = nullptr;
    LightLevel* brightnessOverride = nullptr;
    LightLevel* backlightOverride = nullptr;
    Timers* timersOverride = nullptr;
    Inhibitors* inhibitorsOverride = nullptr;
    SessionEvents* sessionEventsOverride = nullptr;
    // The window with the keyboard focus, as the workspace reports it; none: 0.
    std::function<std::uint64_t()> keyboardFocusWindow;
    // Makes the update framework start a controller; none by default.
    std::function<std::unique_ptr<UpdateController>()> updateControllerFactory;

    // --- driving ---------------------------------------------------------------------------
    // Delivers an event through the tap as the system would. Without an attached, enabled tap
    // the event goes to the other programs: pass.
    FilterResult inject(const InputEvent& event);
    // Answers the tap asked for while tapAnswersLater: a tap when tapAvailable, else none.
    // False when no tap is being asked for.
    bool answerTap();
    // Runs the engine's deferred steps, as the main loop would after a wake.
    void drainMainQueue();
    // Fires every live repeating timer once.
    void fireRepeatingTimers();
    // Calls every live light-level watch, as a change report of the system would.
    void reportLevelChanges();
    // Runs queued background work.
    void runBackgroundWork();
    // Runs the single-shot work whose delay has passed on the monotonic clock.
    void runDueSingleShots();
    void advance(double seconds); // moves both clocks (the wall clock can also be set alone)
    void emitSessionEvent(SessionEvent event);
    // Replaces keyboardFacts as a later answer of the system would, and tells the listener.
    void changeKeyboardFacts(const KeyboardHardwareFacts& facts);

    // --- observing -------------------------------------------------------------------------
    std::vector<std::string> calls() const;
    void clearCalls();
    bool tapExists() const { return tap_ != nullptr; }
    std::optional<TapScope> lastTapScope() const { return lastScope_; }
    bool tapAskedFor() const { return pending_ != nullptr; }
    int liveRepeatingTimers() const;
    int liveLevelWatches() const { return static_cast<int>(levelWatches_.size()); }
    std::size_t pendingBackgroundWork() const;
    std::size_t watcherCount() const { return watchers_.size(); }
    // The inhibitions held now, and the reason given when each was last taken.
    std::multiset<Inhibition> heldInhibitions() const;
    std::map<Inhibition, std::string> inhibitionReasons;
    int playCount(const std::string& path) const;
    int livePlayers(const std::string& path) const;

    // --- Platform ----------------------------------------------------------------------------
    InputTapService& inputTap() override;
    InputAccess& inputAccess() override;
    LockModes& lockModes() override;
    FnKeyMode& fnKeyMode() override;
    KeyboardHardware& keyboardHardware() override;
    CapsLock& capsLock() override;
    LightLevel& displayBrightness() override;
    LightLevel& keyboardBacklight() override;
    PointingDevices& pointingDevices() override;
    SessionEvents& sessionEvents() override;
    Inhibitors& inhibitors() override;
    Workspace& workspace() override;
    AudioService& audio() override;
    ResourceLocator& resourceLocator() override;
    Clock& clock() override;
    MainQueue& mainQueue() override;
    Timers& timers() override;
    UpdateFramework& updateFramework() override;

    void record(std::string call);

    struct Tap;
    struct Timer;
    struct Player;
    struct LevelWatchStub;
    struct Pending;
    Tap* tap_ = nullptr;
    Pending* pending_ = nullptr;
    std::set<LevelWatchStub*> levelWatches_;
    std::set<Timer*> timers_;
    std::map<std::string, int> plays_;
    std::map<std::string, int> players_;

private:
    struct Services;
    std::unique_ptr<Services> services_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::optional<TapScope> lastScope_;
    MainQueue::Callback drain_ = nullptr;
    void* drainData_ = nullptr;
    std::deque<std::function<void()>> background_;
    struct Shot {
        std::chrono::steady_clock::time_point due;
        std::function<void()> work;
    };
    std::vector<Shot> shots_;
    std::map<WatchToken, std::pair<SessionEvent, std::function<void()>>> watchers_;
    WatchToken nextToken_ = 1;
    std::map<InhibitorToken, Inhibition> inhibitions_;
    InhibitorToken nextInhibitor_ = 1;

    friend struct Services;
};

} // namespace pulcro
