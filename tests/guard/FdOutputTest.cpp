#include "guard/FdOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

using namespace pulcro::guard;

namespace {

class FdOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
        // The smallest pipe the kernel gives: one page.
        ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
    }
    void TearDown() override {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    // Reads up to `most` bytes of what the pipe holds.
    std::vector<std::uint8_t> drain(std::size_t most = 1 << 20) {
        std::vector<std::uint8_t> got(most);
        const ssize_t n = ::read(fds[0], got.data(), most);
        got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return got;
    }
    int fds[2] = {-1, -1};
};

TEST_F(FdOutputTest, recordsLeaveInOrderThroughAPipeThatTakesThemInPieces) {
    FdOutput out(fds[1], 64 * 1024);
    std::vector<std::uint8_t> received;
    std::uint32_t sent = 0;
    for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < 7; ++i)
            out.send(encode(++sent, Heartbeat{}));
        ASSERT_TRUE(out.flush());
        // The reader takes odd amounts: records are cut anywhere.
        const auto got = drain(1000 + 13 * static_cast<std::size_t>(round % 5));
        received.insert(received.end(), got.begin(), got.end());
    }
    while (out.hasQueued() || !received.empty()) {
        ASSERT_TRUE(out.flush());
        const auto got = drain();
        if (got.empty() && !out.hasQueued())
            break;
        received.insert(received.end(), got.begin(), got.end());
    }
    ASSERT_EQ(received.size(), sent * kRecordSize);
    for (std::uint32_t i = 0; i < sent; ++i) {
        RecordBytes b;
        std::copy_n(received.begin() + static_cast<std::ptrdiff_t>(i * kRecordSize), kRecordSize,
                    b.begin());
        const DecodeResult r = decode(b);
        ASSERT_TRUE(r.record);
        EXPECT_EQ(r.record->seq, i + 1);
    }
}

// Device records under hotplug churn for an engine that never reads: events stop at the cap,
// every record together stops a little above it, and the output says it is overrun.
TEST_F(FdOutputTest, oneCapBoundsEveryQueuedByte) {
    constexpr std::size_t cap = 8 * 1024;
    FdOutput out(fds[1], cap);
    std::uint32_t seq = 0;
    bool sawCongested = false;
    for (int cycle = 0; cycle < 1'000'000 && !out.overrun(); ++cycle) {
        out.send(
            encode(++seq, DeviceAdded{static_cast<std::uint32_t>(cycle), DeviceKind::Keyboard}));
        out.send(encode(++seq, DeviceRemoved{static_cast<std::uint32_t>(cycle)}));
        out.flush();
        sawCongested = sawCongested || out.congested();
        ASSERT_LE(out.queuedBytes(), cap + FdOutput::kRecordsPastCap);
    }
    EXPECT_TRUE(sawCongested);
    EXPECT_TRUE(out.overrun());
    const std::size_t queued = out.queuedBytes();
    out.send(encode(++seq, Heartbeat{}));
    EXPECT_EQ(out.queuedBytes(), queued) << "nothing more is queued once overrun";
}

} // namespace
