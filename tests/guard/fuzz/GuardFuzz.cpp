// libFuzzer target for what the guard reads from its caller: the record framer, the decoder, the
// stream order and the verdict ranges, driven through the whole Guard against a fake device
// layer, and the same bytes through Pulcro's side of the framer, decoder and order check. Built
// and run briefly by scripts/fuzz-guard where clang is installed.
#include "FakeDeviceLayer.h"
#include "guard/Guard.h"
#include "guard/GuardProtocol.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace pulcro::guard;
using namespace pulcro::guard::testing;

namespace {

// Every record the guard sends must decode and follow the exchange order.
class CheckedOutput : public Output {
public:
    void send(const RecordBytes& bytes) override {
        const DecodeResult r = decode(bytes);
        if (!r.record || !order.accept(*r.record))
            std::abort();
        if (const auto* added = std::get_if<DeviceAdded>(&r.record->message))
            lastDevice = added->id;
    }
    bool congested() const override { return false; }
    StreamOrder order{Role::Guard};
    std::uint32_t lastDevice = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    std::span<const std::uint8_t> rest(data + 1, size - 1);

    FakeDeviceLayer layer;
    layer.add("kbd", keyboardProperties());
    layer.add("pad", touchpadProperties("internal"), BUS_I8042);
    // Read without a grab: its power key presses are reported as observed.
    layer.powerKeys = {"smc"};
    layer.add("smc", lidAndPowerButtonProperties(), BUS_HOST);
    CheckedOutput out;
    {
        Guard guard(layer, out);
        // Half the inputs start from a proper handshake, with events waiting for verdicts, so
        // that the bytes reach the states after it.
        std::uint32_t engineSeq = 1;
        if (mode & 1) {
            guard.onInput(encode(engineSeq++, Hello{Role::Engine}));
            guard.onInput(encode(engineSeq++, Configure{(mode & 2) != 0}));
            layer.queue("kbd", EV_KEY, KEY_A, 1);
            layer.queue("pad", EV_KEY, BTN_LEFT, 1);
            layer.queue("smc", EV_SW, SW_LID, 1);
            layer.queue("smc", EV_KEY, KEY_POWER, 1);
            for (std::uint32_t id = 1; id <= out.lastDevice; ++id)
                guard.onDeviceReadable(id);
        }
        // The bytes arrive in pieces whose sizes the input chooses.
        while (!rest.empty() && guard.exit() == Guard::Exit::Running) {
            const std::size_t piece = std::min<std::size_t>(rest.size(), 1 + rest[0] % 40);
            guard.onInput(rest.first(piece));
            rest = rest.subspan(piece);
            if (mode & 4) {
                layer.advanceUs(150'000);
                guard.onTick();
            }
        }
        guard.onEndOfInput();
        // However it ended, nothing is held any more.
        if (layer.grabbed("kbd") || layer.grabbed("pad") || layer.grabs("smc") != 0)
            std::abort();
    }

    // Pulcro's side reads the same bytes as if the guard had sent them.
    StreamOrder order(Role::Guard);
    RecordFramer framer;
    framer.feed(std::span(data, size), [&](const RecordBytes& bytes) {
        const DecodeResult r = decode(bytes);
        if (!r.record)
            return false;
        return order.accept(*r.record);
    });
    return 0;
}
