#include "guard/GuardLoop.h"
#include "FakeDeviceLayer.h"
#include "guard/FdOutput.h"
#include "guard/Guard.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace pulcro::guard;
using namespace pulcro::guard::testing;

namespace {

// Polls `condition` until it holds or five seconds pass.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        ::poll(nullptr, 0, 2);
    }
    return true;
}

// A session that a test ends: its descriptor becomes readable and it says it is not active.
class FakeSession : public SessionWatch {
public:
    FakeSession() { (void)!::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK); }
    ~FakeSession() override {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    int fd() const override { return pipe_[0]; }
    bool stillActive() override {
        char c;
        while (::read(pipe_[0], &c, 1) > 0) {
        }
        return active;
    }
    void end() {
        active = false;
        (void)!::write(pipe_[1], "x", 1);
    }
    std::atomic<bool> active = true;

private:
    int pipe_[2] = {-1, -1};
};

// The guard's loop on a thread of its own, with real pipes in place of stdin and stdout.
class GuardLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(toGuard, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(fromGuard, O_CLOEXEC), 0);
        ::fcntl(toGuard[0], F_SETFL, O_NONBLOCK);
        ::fcntl(fromGuard[1], F_SETFL, O_NONBLOCK);
        layer.setRealClock(true);
        layer.add("kbd", keyboardProperties());
        Guard::Options options;
        options.heartbeatTimeoutUs = 300'000;
        out = std::make_unique<FdOutput>(fromGuard[1]);
        guard = std::make_unique<Guard>(layer, *out, options);
        thread = std::thread([this] {
            GuardLoop(*guard, layer, *out, toGuard[0], -1, false, &session).run();
            ended = true;
        });
    }
    void TearDown() override {
        closeFd(toGuard[1]);
        closeFd(fromGuard[0]);
        if (thread.joinable())
            thread.join();
        closeFd(toGuard[0]);
        closeFd(fromGuard[1]);
    }
    static void closeFd(int& fd) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    void engine(const Message& m) {
        const RecordBytes b = encode(engineSeq++, m);
        ASSERT_EQ(::write(toGuard[1], b.data(), b.size()), static_cast<ssize_t>(b.size()));
    }
    // Reads the guard's records until one of type T; false at end of file.
    template <class T> bool readUntil() {
        RecordBytes b;
        std::size_t have = 0;
        while (true) {
            const ssize_t n = ::read(fromGuard[0], b.data() + have, b.size() - have);
            if (n <= 0)
                return false;
            have += static_cast<std::size_t>(n);
            if (have < b.size())
                continue;
            have = 0;
            const DecodeResult r = decode(b);
            EXPECT_TRUE(r.record && order.accept(*r.record));
            if (r.record && std::holds_alternative<T>(r.record->message))
                return true;
        }
    }

    int toGuard[2] = {-1, -1};
    int fromGuard[2] = {-1, -1};
    FakeDeviceLayer layer;
    FakeSession session;
    std::unique_ptr<FdOutput> out;
    std::unique_ptr<Guard> guard;
    std::thread thread;
    std::atomic<bool> ended = false;
    std::uint32_t engineSeq = 1;
    StreamOrder order{Role::Guard};
};

TEST_F(GuardLoopTest, anEngineThatStopsReadingAndSpeakingStillGetsItsInputBack) {
    engine(Hello{Role::Engine});
    engine(Configure{false});
    ASSERT_TRUE(eventually([&] { return layer.grabbed("kbd"); }));
    // Far more events than the pipe and the guard's queue hold, never read by the engine.
    for (int i = 0; i < 20'000; ++i)
        layer.queue("kbd", EV_KEY, KEY_A, i % 2);
    EXPECT_TRUE(eventually([&] { return !layer.grabbed("kbd"); }));

    engine(Heartbeat{});
    EXPECT_TRUE(eventually([&] { return layer.grabbed("kbd"); }));
    EXPECT_TRUE(readUntil<HeartbeatTimeout>());

    closeFd(toGuard[1]);
    thread.join();
    EXPECT_EQ(guard->exit(), Guard::Exit::Done);
    EXPECT_FALSE(layer.grabbed("kbd"));
    EXPECT_FALSE(layer.open("kbd"));
}

TEST_F(GuardLoopTest, anEngineThatClosesItsReadingEndEndsTheGuard) {
    engine(Hello{Role::Engine});
    engine(Configure{false});
    ASSERT_TRUE(eventually([&] { return layer.grabbed("kbd"); }));
    closeFd(fromGuard[0]);
    layer.queue("kbd", EV_KEY, KEY_A, 1); // something to write
    thread.join();
    EXPECT_EQ(guard->exit(), Guard::Exit::Done);
    EXPECT_FALSE(layer.open("kbd"));
}

// Hotplug churn for an engine that heartbeats but never reads: the records for it reach their
// cap, and the guard gives everything back and ends rather than growing without bound.
TEST_F(GuardLoopTest, anEngineThatNeverReadsUnderHotplugChurnEndsTheGuard) {
    engine(Hello{Role::Engine});
    engine(Configure{false});
    ASSERT_TRUE(eventually([&] { return layer.grabbed("kbd"); }));
    // Batches of keyboards come and go, each batch held before it goes, until the guard ends.
    for (int batch = 0; !ended && batch < 10'000; ++batch) {
        std::vector<std::string> keys;
        for (int i = 0; i < 64; ++i) {
            keys.push_back("churn" + std::to_string(batch) + "." + std::to_string(i));
            layer.plug(keys.back(), keyboardProperties());
        }
        engine(Heartbeat{});
        ASSERT_TRUE(eventually([&] { return ended || layer.grabbed(keys.back()); }));
        for (const std::string& key : keys)
            layer.unplug(key);
    }
    thread.join();
    EXPECT_EQ(guard->exit(), Guard::Exit::SetupError);
    EXPECT_NE(guard->exitReason().find("stopped reading"), std::string::npos);
    EXPECT_FALSE(layer.open("kbd"));
}

TEST_F(GuardLoopTest, hotplugIsFollowedThroughTheLoop) {
    engine(Hello{Role::Engine});
    engine(Configure{false});
    ASSERT_TRUE(eventually([&] { return layer.grabbed("kbd"); }));
    engine(Heartbeat{});
    layer.plug("kbd2", keyboardProperties());
    EXPECT_TRUE(eventually([&] { return layer.grabbed("kbd2"); }));
    engine(Release{});
    EXPECT_TRUE(readUntil<Released>());
    thread.join();
    EXPECT_FALSE(layer.open("kbd2"));
}

// A user switch or a screen lock, seen on the session's watch: everything goes back, Pulcro is
// told why, and the guard ends, although Pulcro keeps sending heartbeats.
TEST_F(GuardLoopTest, theSessionGoingInactiveGivesEverythingBackAndEndsTheGuard) {
    engine(Hello{Role::Engine});
    engine(Configure{false});
    ASSERT_TRUE(eventually([&] { return layer.grabbed("kbd"); }));
    engine(Heartbeat{});
    session.end();
    RecordBytes b;
    std::size_t have = 0;
    std::optional<Error> error;
    while (!error) {
        const ssize_t n = ::read(fromGuard[0], b.data() + have, b.size() - have);
        ASSERT_GT(n, 0) << "no error record before the end";
        have += static_cast<std::size_t>(n);
        if (have < b.size())
            continue;
        have = 0;
        const DecodeResult r = decode(b);
        ASSERT_TRUE(r.record && order.accept(*r.record));
        if (const auto* e = std::get_if<Error>(&r.record->message))
            error = *e;
    }
    EXPECT_EQ(error->code, ErrorCode::SessionEnded);
    thread.join();
    EXPECT_EQ(guard->exit(), Guard::Exit::Done);
    EXPECT_FALSE(layer.open("kbd"));
}

} // namespace
