/*
 * Checks the guard's wire records and the order in which they may come. Round trips encode a
 * message and decode it again; the malformed cases overwrite one byte of an encoded record and
 * name the refusal expected. The order tests feed numbered records to a StreamOrder for one role,
 * which carries its state from record to record, so a new stream needs a new one. The refused
 * streams keep the sequence number right unless the number is what is being tested, so that one
 * broken rule explains each refusal.
 */
#include "guard/GuardProtocol.h"

#include <gtest/gtest.h>

#include <ostream>

#include <linux/input-event-codes.h>

using namespace pulcro::guard;

namespace {

// Compares through the encoder, so the message types need no equality operator here. Both sides
// get sequence number 1, since different numbers would make equal messages differ in their header
// bytes.
bool sameMessage(const Message& a, const Message& b) {
    return encode(1, a) == encode(1, b);
}

class GuardProtocolRoundTrip : public ::testing::TestWithParam<Message> {};

TEST_P(GuardProtocolRoundTrip, decodeGivesBackWhatWasEncoded) {
    // 77 is an arbitrary place in a stream: decode() takes a record by itself, and only
    // StreamOrder minds the number.
    const RecordBytes bytes = encode(77, GetParam());
    const DecodeResult r = decode(bytes);
    ASSERT_EQ(r.error, DecodeError::None);
    // Must stop the test on failure, because the lines below reach into the record.
    ASSERT_TRUE(r.record.has_value());
    EXPECT_EQ(r.record->seq, 77u);
    EXPECT_EQ(r.record->message.index(), GetParam().index());
    EXPECT_TRUE(sameMessage(r.record->message, GetParam()));
}

// Some values sit at the ends of their fields, where width or sign could be lost: a device id of
// 0xfffffffe, a verdict for 0xffffffff and the smallest 32-bit value, written as -2147483647 - 1
// because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    EveryType, GuardProtocolRoundTrip,
    ::testing::Values(
        Message{Hello{Role::Guard}}, Message{Hello{Role::Engine}}, Message{Configure{true}},
        Message{Configure{false}},
        Message{DeviceAdded{0xfffffffe, DeviceKind::BuiltInPointer, 0x11, 0x05ac, 0x0265}},
        Message{DeviceAdded{7, DeviceKind::Observed, 0x19, 0, 0}}, Message{DeviceRemoved{3}},
        Message{DeviceListEnd{4, 1, 2, 1}},
        Message{Event{7, DeviceKind::Observed, EV_KEY, KEY_POWER, 1}},
        Message{Event{2, DeviceKind::Keyboard, EV_KEY, KEY_ESC, 1}},
        Message{Event{5, DeviceKind::BuiltInPointer, EV_REL, REL_X, -2147483647 - 1}},
        Message{Verdict{0xffffffff, true}}, Message{Verdict{9, false}}, Message{Heartbeat{}},
        Message{HeartbeatTimeout{2500}}, Message{Release{}}, Message{Released{}},
        Message{Error{ErrorCode::OutOfOrder}}, Message{Error{ErrorCode::SessionUnknown}}),
    [](const auto& info) {
        // Hello{Role::Guard} and Hello{Role::Engine} share a type number, so the index is added to
        // keep the generated names unique, as GoogleTest requires.
        return "type" + std::to_string(static_cast<int>(typeOf(info.param))) + "_" +
               std::to_string(info.index);
    });

// Pins byte positions, which a round trip cannot do: encoder and decoder could move a field
// together and still agree. With sequence number 0x01020304, the low byte 0x04 must be at offset 8
// and the high byte 0x01 at offset 11.
TEST(GuardProtocol, headerIsLittleEndianWithFixedFields) {
    const RecordBytes b = encode(0x01020304, Event{1, DeviceKind::Keyboard, EV_KEY, 30, 1});
    EXPECT_EQ(b[0], 'P');
    EXPECT_EQ(b[1], 'G');
    EXPECT_EQ(b[2], kProtocolVersion);
    EXPECT_EQ(b[3], static_cast<std::uint8_t>(RecordType::Event));
    EXPECT_EQ(b[4], kRecordSize);
    EXPECT_EQ(b[8], 0x04);
    EXPECT_EQ(b[11], 0x01);
    EXPECT_EQ(b[20], 30);
}

// The byte at `offset`, counted from the start of the encoded `message`, is replaced by `value`.
// The offset must be below kRecordSize.
struct Corruption {
    const char* name;
    Message message;
    std::size_t offset;
    std::uint8_t value;
    DecodeError expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const Corruption& c, std::ostream* os) {
    *os << c.name;
}

class GuardProtocolMalformed : public ::testing::TestWithParam<Corruption> {};

TEST_P(GuardProtocolMalformed, isRefusedWithItsReason) {
    RecordBytes b = encode(1, GetParam().message);
    b[GetParam().offset] = GetParam().value;
    const DecodeResult r = decode(b);
    EXPECT_FALSE(r.record.has_value());
    EXPECT_EQ(r.error, GetParam().expected);
    EXPECT_STRNE(describe(r.error), "no error");
}

// The payload starts at offset 12. Byte 5 is the high half of the size, so a 1 there adds 256 to
// it. Bytes that carry no field must be zero, hence the refusal of a 1 at offset 31 of an event.
// Numbers are tried beyond both ends of their range: type 0 and 13, device kind 0 and 4, error
// code 0 and 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardProtocolMalformed,
    ::testing::Values(
        Corruption{"magic", Heartbeat{}, 0, 'X', DecodeError::BadMagic},
        Corruption{"version", Heartbeat{}, 2, kProtocolVersion + 1, DecodeError::BadVersion},
        Corruption{"oversized", Heartbeat{}, 5, 1, DecodeError::BadSize},
        Corruption{"typeZero", Heartbeat{}, 3, 0, DecodeError::UnknownType},
        Corruption{"typeTooHigh", Heartbeat{}, 3, 13, DecodeError::UnknownType},
        Corruption{"headerReserved", Heartbeat{}, 6, 1, DecodeError::NonZeroPadding},
        Corruption{"heartbeatPayload", Heartbeat{}, 12, 1, DecodeError::NonZeroPadding},
        Corruption{"tailOfEvent", Event{}, 31, 1, DecodeError::NonZeroPadding},
        Corruption{"eventReserved", Event{}, 22, 1, DecodeError::NonZeroPadding},
        Corruption{"eventKind", Event{}, 16, 4, DecodeError::BadField},
        Corruption{"tailOfDeviceListEnd", DeviceListEnd{}, 28, 1, DecodeError::NonZeroPadding},
        Corruption{"deviceKind", DeviceAdded{}, 16, 0, DecodeError::BadField},
        Corruption{"role", Hello{}, 12, 3, DecodeError::BadField},
        Corruption{"configureFlags", Configure{}, 12, 2, DecodeError::BadField},
        Corruption{"verdictPass", Verdict{}, 16, 2, DecodeError::BadField},
        Corruption{"errorCode", Error{}, 12, 0, DecodeError::BadField},
        Corruption{"errorCodeTooHigh", Error{}, 12, 14, DecodeError::BadField}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers the messages 1, 2, 3 and so on, as StreamOrder wants them: a stream that starts at 2 is
// refused, and so is a gap or a repeat.
std::vector<Record> numbered(std::vector<Message> messages) {
    std::vector<Record> out;
    std::uint32_t seq = 1;
    for (auto& m : messages)
        out.push_back(Record{seq++, m});
    return out;
}

TEST(GuardProtocolOrder, engineStreamHelloConfigureThenHeartbeatsVerdictsRelease) {
    StreamOrder order(Role::Engine);
    for (const Record& r :
         numbered({Hello{Role::Engine}, Configure{true}, Heartbeat{}, Verdict{1, true}, Release{}}))
        EXPECT_TRUE(order.accept(r));
    // Five records came before, so 6 is the right number and cannot be the cause of the refusal.
    EXPECT_FALSE(order.accept(Record{6, Heartbeat{}})) << "nothing may follow a release";
}

// `from` is the sending side, which decides the types allowed: an Event is refused from the engine
// and a Verdict from the guard.
struct OrderCase {
    const char* name;
    Role from;
    std::vector<Record> records; // the last one must be refused, all before it accepted
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardProtocolOutOfOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(GuardProtocolOutOfOrder, lastRecordIsRefused) {
    StreamOrder order(GetParam().from);
    const auto& rs = GetParam().records;
    // Stops one short of the end. A case with a single record skips the loop and goes straight to
    // the refusal check; a case without records would break back().
    for (std::size_t i = 0; i + 1 < rs.size(); ++i)
        ASSERT_TRUE(order.accept(rs[i])) << "record " << i;
    EXPECT_FALSE(order.accept(rs.back()));
}

// seqSkipped runs 1, 2, 4 and seqRepeated 1, 2, 2, so the heartbeat fails for its number alone. In
// eventBeforeDeviceList the device is already announced, yet events must wait for DeviceListEnd.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardProtocolOutOfOrder,
    ::testing::Values(
        OrderCase{"noHelloFirst", Role::Engine, {Record{1, Configure{}}}},
        OrderCase{"helloOfTheWrongRole", Role::Engine, {Record{1, Hello{Role::Guard}}}},
        OrderCase{"seqNotStartingAtOne", Role::Engine, {Record{2, Hello{Role::Engine}}}},
        OrderCase{"heartbeatBeforeConfigure",
                  Role::Engine,
                  {Record{1, Hello{Role::Engine}}, Record{2, Heartbeat{}}}},
        OrderCase{"seqSkipped",
                  Role::Engine,
                  {Record{1, Hello{Role::Engine}}, Record{2, Configure{}}, Record{4, Heartbeat{}}}},
        OrderCase{"seqRepeated",
                  Role::Engine,
                  {Record{1, Hello{Role::Engine}}, Record{2, Configure{}}, Record{2, Heartbeat{}}}},
        OrderCase{"secondConfigure",
                  Role::Engine,
                  {Record{1, Hello{Role::Engine}}, Record{2, Configure{}}, Record{3, Configure{}}}},
        OrderCase{"guardTypeFromEngine",
                  Role::Engine,
                  {Record{1, Hello{Role::Engine}}, Record{2, Configure{}}, Record{3, Event{}}}},
        OrderCase{"eventBeforeDeviceList",
                  Role::Guard,
                  {Record{1, Hello{Role::Guard}}, Record{2, DeviceAdded{1}}, Record{3, Event{}}}},
        OrderCase{"secondDeviceListEnd",
                  Role::Guard,
                  {Record{1, Hello{Role::Guard}}, Record{2, DeviceListEnd{}},
                   Record{3, DeviceListEnd{}}}},
        OrderCase{
            "engineTypeFromGuard",
            Role::Guard,
            {Record{1, Hello{Role::Guard}}, Record{2, DeviceListEnd{}}, Record{3, Verdict{}}}},
        OrderCase{"anythingAfterError",
                  Role::Guard,
                  {Record{1, Hello{Role::Guard}}, Record{2, Error{ErrorCode::Malformed}},
                   Record{3, Released{}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Devices may still come and go after DeviceListEnd, and a HeartbeatTimeout does not end the
// stream: the Event after it, number 8, is accepted, and so is Released as number 9.
TEST(GuardProtocolOrder, guardStreamWithHotplugAndTimeout) {
    StreamOrder order(Role::Guard);
    for (const Record& r :
         numbered({Hello{Role::Guard}, DeviceAdded{1}, DeviceListEnd{1, 0, 1}, Event{1},
                   DeviceAdded{2}, DeviceRemoved{1}, HeartbeatTimeout{2100}, Event{2}, Released{}}))
        EXPECT_TRUE(order.accept(r));
}

// A lock refused before the list ends (the caller's session is not active), and one that the
// session's end stops after it, with an observed device's press between.
TEST(GuardProtocolOrder, guardStreamsThatTheSessionEnds) {
    const std::vector<std::vector<Message>> streams = {
        {Hello{Role::Guard}, Error{ErrorCode::SessionEnded}},
        {Hello{Role::Guard}, DeviceAdded{1, DeviceKind::Keyboard},
         DeviceAdded{2, DeviceKind::Observed}, DeviceListEnd{1, 0, 1, 1},
         Event{2, DeviceKind::Observed, EV_KEY, KEY_POWER, 1}, Error{ErrorCode::SessionEnded}},
    };
    for (const auto& stream : streams) {
        // A fresh one for each stream, since the last has already seen its ending.
        StreamOrder order(Role::Guard);
        for (const Record& r : numbered(stream))
            EXPECT_TRUE(order.accept(r)) << "record " << r.seq;
        // nextSeq() supplies the number that is due, so a wrong number cannot be what refuses the
        // event.
        EXPECT_FALSE(order.accept(Record{order.nextSeq(), Event{1}})) << "an event after the end";
    }
}

} // namespace
