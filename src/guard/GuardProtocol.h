// The records the input guard and the engine's evdev backend exchange over the guard's stdin and
// stdout. Header only and free of Qt so that both the privileged guard and the engine include the
// very same definition.
//
// Every record is exactly kRecordSize bytes, little endian:
//
//   offset size field
//   0      2    magic      kMagic ("PG"); anything else means the two sides are out of step
//   2      1    version    kProtocolVersion; a record of any other version is refused
//   3      1    type       RecordType
//   4      2    size       kRecordSize; lets a peer built with other record sizes fail loudly
//   6      2    reserved   zero
//   8      4    seq        1 for the first record a side sends, +1 for each following one
//   12     20   payload    per type below; bytes a type does not use are zero
//
// Exchange order (each direction on its own; neither side waits for the other's hello):
//
//   engine -> guard: Hello(role engine), Configure, then Heartbeat and Verdict in any mix, then
//                    Release (or just closing the pipe). A Heartbeat at least every
//                    kHeartbeatIntervalMs; after kHeartbeatTimeoutMs without any record the guard
//                    gives every device back until records arrive again.
//   guard -> engine: Hello(role guard); after Configure: one DeviceAdded per device grabbed (or
//                    observed) at once, DeviceListEnd; then Event, DeviceAdded (a device grabbed
//                    later: hotplug, or its held keys were released), DeviceRemoved,
//                    HeartbeatTimeout (heartbeats resumed after the guard had given the devices
//                    back) in any mix; finally Released (after Release) or Error, then end of
//                    file. An Error may also come before DeviceListEnd (the lock is refused) or
//                    at any time after it (the lock ends: the session stopped being active).
//
// Verdicts: a Verdict names the seq of one Event record. Verdicts come in increasing event-seq
// order and never name an event not yet sent; events skipped by a verdict count as dropped, so the
// engine may leave dropped events unanswered. Only a passed left button event of the built-in
// pointing device is re-sent; every other event is dropped whatever the verdict.
//
// The guard never sends device names or paths, and takes none from the engine.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <variant>

namespace pulcro::guard {

inline constexpr std::uint16_t kMagic = 0x4750; // "PG" little endian
// 3: observed devices (DeviceKind::Observed, DeviceListEnd's observed count).
// 4: the session errors NoSession and SessionUnknown.
inline constexpr std::uint8_t kProtocolVersion = 4;
inline constexpr std::size_t kRecordSize = 32;
inline constexpr std::size_t kHeaderSize = 12;
inline constexpr int kHeartbeatIntervalMs = 500;
inline constexpr int kHeartbeatTimeoutMs = 2000;

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

enum class RecordType : std::uint8_t {
    Hello = 1,            // both directions
    Configure = 2,        // engine -> guard
    DeviceAdded = 3,      // guard -> engine
    DeviceRemoved = 4,    // guard -> engine
    DeviceListEnd = 5,    // guard -> engine
    Event = 6,            // guard -> engine
    Verdict = 7,          // engine -> guard
    Heartbeat = 8,        // engine -> guard
    HeartbeatTimeout = 9, // guard -> engine
    Release = 10,         // engine -> guard
    Released = 11,        // guard -> engine
    Error = 12,           // guard -> engine
};

enum class Role : std::uint8_t { Guard = 1, Engine = 2 };

enum class DeviceKind : std::uint8_t {
    Keyboard = 1,       // anything with keys: keyboards, power button, media-key devices
    BuiltInPointer = 2, // the laptop's own touchpad or pointing stick (only with blocking asked)
    // A switch device that also carries the power or sleep key (the lid's, on laptops whose power
    // button shares it): read without a grab, so the lid still reaches logind, and only presses
    // of those two keys are reported. Everyone else sees them too: the system acts on them unless
    // logind's key inhibitor is held.
    Observed = 3,
};

// Hello payload: role u8 at 12.
struct Hello {
    Role role = Role::Engine;
};

// Configure payload: flags u32 at 12; bit 0 = also grab the built-in pointing devices. Other bits
// must be zero.
struct Configure {
    bool blockPointerDevices = false;
};
inline constexpr std::uint32_t kConfigureBlockPointer = 1u;

// DeviceAdded payload: id u32 at 12, kind u8 at 16, reserved u8, bus u16 at 18, vendor u16 at 20,
// product u16 at 22. Ids are given by the guard, start at 1 and are never reused in one run.
struct DeviceAdded {
    std::uint32_t id = 0;
    DeviceKind kind = DeviceKind::Keyboard;
    std::uint16_t bus = 0;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
};

// DeviceRemoved payload: id u32 at 12. The device was unplugged or could no longer be held.
struct DeviceRemoved {
    std::uint32_t id = 0;
};

// DeviceListEnd payload: grabbed u32 at 12, waiting u32 at 16 (devices found with a key held; they
// are announced with DeviceAdded once every key is up), keyboards u32 at 20 (of those, the ones
// udev calls keyboards: a lock that holds none holds nothing worth holding), observed u32 at 24
// (devices read without a grab, not counted in the others).
struct DeviceListEnd {
    std::uint32_t grabbed = 0;
    std::uint32_t waiting = 0;
    std::uint32_t keyboards = 0;
    std::uint32_t observed = 0;
};

// Event payload: device u32 at 12, kind u8 at 16, reserved u8, type u16 at 18, code u16 at 20,
// reserved u16, value i32 at 24. One evdev input_event of a grabbed device (EV_KEY, EV_REL, EV_ABS;
// synchronisation and scan-code events are not sent), or a power or sleep key press of an observed
// one (kind Observed).
struct Event {
    std::uint32_t device = 0;
    DeviceKind kind = DeviceKind::Keyboard;
    std::uint16_t type = 0;
    std::uint16_t code = 0;
    std::int32_t value = 0;
};

// Verdict payload: event seq u32 at 12, pass u8 at 16 (0 drop, 1 pass).
struct Verdict {
    std::uint32_t eventSeq = 0;
    bool pass = false;
};

struct Heartbeat {};

// HeartbeatTimeout payload: silentMs u32 at 12, how long the engine had been silent.
struct HeartbeatTimeout {
    std::uint32_t silentMs = 0;
};

struct Release {};
struct Released {};

enum class ErrorCode : std::uint32_t {
    Malformed = 1,    // a record that does not decode
    OutOfOrder = 2,   // a valid record at the wrong place in the exchange
    Version = 3,      // the peer speaks another protocol version
    NoDevices = 4,    // no input device could be enumerated or opened
    ResendDevice = 5, // the re-send device could not be made
    Internal = 6,
    NoKeyboard = 7,      // no keyboard could be opened: the lock would hold nothing
    KeyboardBusy = 8,    // every keyboard is held by another program
    SessionEnded = 9,    // the caller's session stopped being active (a user switch, a lock)
    OutputOverrun = 10,  // the engine stopped reading and the records for it reached their cap
    SetupFailed = 11,    // the guard could not set itself up (signals, the device folder)
    NoSession = 12,      // logind knows no active session of the caller's user on a seat for it
    SessionUnknown = 13, // logind did not answer as it should about the caller's session
};

// Error payload: code u32 at 12. The guard has already given every device back when it sends it.
struct Error {
    ErrorCode code = ErrorCode::Internal;
};

using Message = std::variant<Hello, Configure, DeviceAdded, DeviceRemoved, DeviceListEnd, Event,
                             Verdict, Heartbeat, HeartbeatTimeout, Release, Released, Error>;

struct Record {
    std::uint32_t seq = 0;
    Message message;
};

enum class DecodeError : std::uint8_t {
    None = 0,
    BadMagic,
    BadVersion,
    BadSize,
    UnknownType,
    BadField,       // a field outside its allowed values (kind, role, pass, flags, error code)
    NonZeroPadding, // reserved or unused bytes not zero
};

struct DecodeResult {
    std::optional<Record> record;
    DecodeError error = DecodeError::None;
};

namespace detail {

inline void put16(RecordBytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put32(RecordBytes& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint16_t get16(const RecordBytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t get32(const RecordBytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return v;
}

template <class... F> struct Overload : F... { using F::operator()...; };
template <class... F> Overload(F...) -> Overload<F...>;

inline bool validKind(std::uint8_t k) {
    return k == static_cast<std::uint8_t>(DeviceKind::Keyboard) ||
           k == static_cast<std::uint8_t>(DeviceKind::BuiltInPointer) ||
           k == static_cast<std::uint8_t>(DeviceKind::Observed);
}

// Bytes of the payload a type uses; everything after them must be zero.
inline std::size_t payloadUsed(RecordType t) {
    switch (t) {
    case RecordType::Hello:
        return 1;
    case RecordType::Configure:
    case RecordType::DeviceRemoved:
    case RecordType::HeartbeatTimeout:
    case RecordType::Error:
        return 4;
    case RecordType::DeviceAdded:
        return 12;
    case RecordType::DeviceListEnd:
    case RecordType::Event:
        return 16;
    case RecordType::Verdict:
        return 5;
    case RecordType::Heartbeat:
    case RecordType::Release:
    case RecordType::Released:
        return 0;
    }
    return 0;
}

} // namespace detail

inline RecordType typeOf(const Message& m) {
    return static_cast<RecordType>(m.index() + 1);
}

inline RecordBytes encode(std::uint32_t seq, const Message& message) {
    using namespace detail;
    RecordBytes b{};
    put16(b, 0, kMagic);
    b[2] = kProtocolVersion;
    b[3] = static_cast<std::uint8_t>(typeOf(message));
    put16(b, 4, static_cast<std::uint16_t>(kRecordSize));
    put32(b, 8, seq);
    std::visit(Overload{
                   [&](const Hello& m) { b[12] = static_cast<std::uint8_t>(m.role); },
                   [&](const Configure& m) {
                       put32(b, 12, m.blockPointerDevices ? kConfigureBlockPointer : 0u);
                   },
                   [&](const DeviceAdded& m) {
                       put32(b, 12, m.id);
                       b[16] = static_cast<std::uint8_t>(m.kind);
                       put16(b, 18, m.bus);
                       put16(b, 20, m.vendor);
                       put16(b, 22, m.product);
                   },
                   [&](const DeviceRemoved& m) { put32(b, 12, m.id); },
                   [&](const DeviceListEnd& m) {
                       put32(b, 12, m.grabbed);
                       put32(b, 16, m.waiting);
                       put32(b, 20, m.keyboards);
                       put32(b, 24, m.observed);
                   },
                   [&](const Event& m) {
                       put32(b, 12, m.device);
                       b[16] = static_cast<std::uint8_t>(m.kind);
                       put16(b, 18, m.type);
                       put16(b, 20, m.code);
                       put32(b, 24, static_cast<std::uint32_t>(m.value));
                   },
                   [&](const Verdict& m) {
                       put32(b, 12, m.eventSeq);
                       b[16] = m.pass ? 1 : 0;
                   },
                   [&](const HeartbeatTimeout& m) { put32(b, 12, m.silentMs); },
                   [&](const Error& m) { put32(b, 12, static_cast<std::uint32_t>(m.code)); },
                   [](const auto&) {},
               },
               message);
    return b;
}

inline DecodeResult decode(const RecordBytes& b) {
    using namespace detail;
    auto fail = [](DecodeError e) { return DecodeResult{std::nullopt, e}; };
    if (get16(b, 0) != kMagic)
        return fail(DecodeError::BadMagic);
    if (b[2] != kProtocolVersion)
        return fail(DecodeError::BadVersion);
    if (get16(b, 4) != kRecordSize)
        return fail(DecodeError::BadSize);
    const std::uint8_t rawType = b[3];
    if (rawType < static_cast<std::uint8_t>(RecordType::Hello) ||
        rawType > static_cast<std::uint8_t>(RecordType::Error))
        return fail(DecodeError::UnknownType);
    const auto type = static_cast<RecordType>(rawType);
    if (get16(b, 6) != 0)
        return fail(DecodeError::NonZeroPadding);
    for (std::size_t i = kHeaderSize + payloadUsed(type); i < kRecordSize; ++i)
        if (b[i] != 0)
            return fail(DecodeError::NonZeroPadding);

    Record r;
    r.seq = get32(b, 8);
    switch (type) {
    case RecordType::Hello:
        if (b[12] != static_cast<std::uint8_t>(Role::Guard) &&
            b[12] != static_cast<std::uint8_t>(Role::Engine))
            return fail(DecodeError::BadField);
        r.message = Hello{static_cast<Role>(b[12])};
        break;
    case RecordType::Configure: {
        const std::uint32_t flags = get32(b, 12);
        if ((flags & ~kConfigureBlockPointer) != 0)
            return fail(DecodeError::BadField);
        r.message = Configure{(flags & kConfigureBlockPointer) != 0};
        break;
    }
    case RecordType::DeviceAdded:
        if (!validKind(b[16]))
            return fail(DecodeError::BadField);
        if (b[17] != 0)
            return fail(DecodeError::NonZeroPadding);
        r.message = DeviceAdded{get32(b, 12), static_cast<DeviceKind>(b[16]), get16(b, 18),
                                get16(b, 20), get16(b, 22)};
        break;
    case RecordType::DeviceRemoved:
        r.message = DeviceRemoved{get32(b, 12)};
        break;
    case RecordType::DeviceListEnd:
        r.message = DeviceListEnd{get32(b, 12), get32(b, 16), get32(b, 20), get32(b, 24)};
        break;
    case RecordType::Event:
        if (!validKind(b[16]))
            return fail(DecodeError::BadField);
        if (b[17] != 0 || get16(b, 22) != 0)
            return fail(DecodeError::NonZeroPadding);
        r.message = Event{get32(b, 12), static_cast<DeviceKind>(b[16]), get16(b, 18), get16(b, 20),
                          static_cast<std::int32_t>(get32(b, 24))};
        break;
    case RecordType::Verdict:
        if (b[16] > 1)
            return fail(DecodeError::BadField);
        r.message = Verdict{get32(b, 12), b[16] == 1};
        break;
    case RecordType::Heartbeat:
        r.message = Heartbeat{};
        break;
    case RecordType::HeartbeatTimeout:
        r.message = HeartbeatTimeout{get32(b, 12)};
        break;
    case RecordType::Release:
        r.message = Release{};
        break;
    case RecordType::Released:
        r.message = Released{};
        break;
    case RecordType::Error: {
        const std::uint32_t code = get32(b, 12);
        if (code < static_cast<std::uint32_t>(ErrorCode::Malformed) ||
            code > static_cast<std::uint32_t>(ErrorCode::SessionUnknown))
            return fail(DecodeError::BadField);
        r.message = Error{static_cast<ErrorCode>(code)};
        break;
    }
    }
    return DecodeResult{r, DecodeError::None};
}

inline const char* describe(DecodeError e) {
    switch (e) {
    case DecodeError::None:
        return "no error";
    case DecodeError::BadMagic:
        return "record does not start with the guard protocol's magic number";
    case DecodeError::BadVersion:
        return "record of another protocol version";
    case DecodeError::BadSize:
        return "record of another size";
    case DecodeError::UnknownType:
        return "record of an unknown type";
    case DecodeError::BadField:
        return "record field outside its allowed values";
    case DecodeError::NonZeroPadding:
        return "record with non-zero reserved bytes";
    }
    return "unknown decode error";
}

inline const char* describe(ErrorCode e) {
    switch (e) {
    case ErrorCode::Malformed:
        return "malformed record";
    case ErrorCode::OutOfOrder:
        return "record out of order";
    case ErrorCode::Version:
        return "protocol version mismatch";
    case ErrorCode::NoDevices:
        return "no input device could be opened";
    case ErrorCode::ResendDevice:
        return "the re-send device could not be made";
    case ErrorCode::Internal:
        return "internal error";
    case ErrorCode::NoKeyboard:
        return "no keyboard could be opened";
    case ErrorCode::KeyboardBusy:
        return "another program holds the keyboard";
    case ErrorCode::SessionEnded:
        return "the session stopped being active";
    case ErrorCode::OutputOverrun:
        return "Pulcro stopped reading the guard's records";
    case ErrorCode::SetupFailed:
        return "the guard could not set itself up";
    case ErrorCode::NoSession:
        return "the caller has no active session on a seat";
    case ErrorCode::SessionUnknown:
        return "logind did not say which session is the caller's";
    }
    return "unknown error";
}

// Checks that the records one side receives follow the exchange order above: seq counting up by
// one from 1, hello first, configure second (guard side), and only the types that direction may
// carry. Both ends use it on what they read. Verdict ranges need the guard's own knowledge of what
// it sent and are checked there.
class StreamOrder {
public:
    // `from` is the role of the sender whose records are checked.
    explicit StreamOrder(Role from) : from_(from) {}

    // True when the record may come now; advances the expected state.
    bool accept(const Record& r) {
        if (r.seq != nextSeq_)
            return false;
        const RecordType t = typeOf(r.message);
        bool ok = false;
        if (nextSeq_ == 1) {
            ok = t == RecordType::Hello && std::get<Hello>(r.message).role == from_;
        } else if (ended_) {
            ok = false;
        } else if (from_ == Role::Engine) {
            if (nextSeq_ == 2)
                ok = t == RecordType::Configure;
            else
                ok = t == RecordType::Heartbeat || t == RecordType::Verdict ||
                     t == RecordType::Release;
            ended_ = ok && t == RecordType::Release;
        } else {
            switch (t) {
            case RecordType::DeviceAdded:
                ok = true;
                break;
            case RecordType::DeviceRemoved:
            case RecordType::Event:
            case RecordType::HeartbeatTimeout:
                ok = listEnded_;
                break;
            case RecordType::DeviceListEnd:
                ok = !listEnded_;
                listEnded_ = true;
                break;
            case RecordType::Released:
            case RecordType::Error:
                ok = true;
                ended_ = true;
                break;
            default:
                ok = false;
            }
        }
        if (ok)
            ++nextSeq_;
        return ok;
    }

    std::uint32_t nextSeq() const { return nextSeq_; }

private:
    Role from_;
    std::uint32_t nextSeq_ = 1;
    bool listEnded_ = false;
    bool ended_ = false;
};

// Cuts a byte stream into whole records; a record that arrives in parts waits for the rest.
class RecordFramer {
public:
    // Calls take(record) for each whole record in bytes, in order, until take returns false
    // (the bytes after that are dropped).
    template <typename Take> void feed(std::span<const std::uint8_t> bytes, Take&& take) {
        while (!bytes.empty()) {
            const std::size_t n = std::min(bytes.size(), kRecordSize - have_);
            std::memcpy(partial_.data() + have_, bytes.data(), n);
            have_ += n;
            bytes = bytes.subspan(n);
            if (have_ < kRecordSize)
                return;
            have_ = 0;
            if (!take(static_cast<const RecordBytes&>(partial_)))
                return;
        }
    }
    // Part of a record has arrived and not the rest.
    bool midRecord() const { return have_ != 0; }

private:
    RecordBytes partial_{};
    std::size_t have_ = 0;
};

} // namespace pulcro::guard
