// The bounded reader, the writer and the message decoder on their own, without a network.
#include "netlayer/message_reader.h"
#include "netlayer/message_writer.h"
#include "netlayer/messages.h"
#include "netlayer/wire_value.h"

#include <gtest/gtest.h>

namespace {

using namespace netlayer;
using Bytes = std::vector<std::uint8_t>;

// The types given to readValues must stand in the order of the writes, since each read takes up
// where the last one stopped.
TEST(Wire, EveryValueTypeReadsBackAsWritten) {
    MessageWriter w;
    // Covers zero, a negative number, one that needs more than a byte, and both ends of the 16-bit
    // range.
    const Int16Array coords{{0, -1, 300, INT16_MIN, INT16_MAX}};
    writeValues(w, std::uint32_t{0xFFFFFFFF}, std::int32_t{-7}, true, 0.15f, std::string("ÄRGER"),
                Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}, ByteArray{{1, 2, 3}}, coords,
                char16_t{u'F'});
    MessageReader r(w.bytes());
    auto [u, s, b, f, text, color, bytes, array, c] =
        readValues<std::uint32_t, std::int32_t, bool, float, std::string, Color, ByteArray,
                   Int16Array, char16_t>(r);
    ASSERT_TRUE(r.finish()) << r.failure();
    EXPECT_EQ(u, 0xFFFFFFFFu);
    EXPECT_EQ(s, -7);
    EXPECT_TRUE(b);
    // Compared without a tolerance: the float must come back bit for bit.
    EXPECT_EQ(f, 0.15f);
    EXPECT_EQ(text, "ÄRGER");
    EXPECT_EQ(color, (Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}));
    EXPECT_EQ(bytes.bytes, (Bytes{1, 2, 3}));
    EXPECT_EQ(array, coords);
    EXPECT_EQ(c, u'F');
}

TEST(Wire, PackedIntegersAreLeb128InTheirShortestForm) {
    struct Case {
        std::uint32_t value;
        Bytes bytes;
    };
    // Each byte carries seven bits, lowest first, and its top bit says that more follow. So 127
    // fits in one byte, 128 becomes 80 01, and the last value has its top bit set and needs all
    // five bytes.
    for (const Case& c : {Case{0, {0x00}}, Case{127, {0x7F}}, Case{128, {0x80, 0x01}},
                          Case{0x97d4b7fc, {0xFC, 0xEF, 0xD2, 0xBE, 0x09}}}) {
        MessageWriter w;
        w.writePacked(c.value);
        EXPECT_EQ(w.bytes(), c.bytes) << c.value;
        MessageReader r(c.bytes);
        EXPECT_EQ(r.readPacked(), c.value);
        EXPECT_TRUE(r.finish());
    }
}

// Each input is one value that must not read; the name says which.
struct BadValue {
    const char* name;
    Bytes bytes;
    std::function<void(MessageReader&)> read;
};

class WireRefuses : public ::testing::TestWithParam<BadValue> {};

TEST_P(WireRefuses, AndGivesItsReason) {
    MessageReader r(GetParam().bytes);
    GetParam().read(r);
    // The read itself may succeed: in the TrailingByte case it returns 5, and only finish()
    // notices the byte left over.
    EXPECT_FALSE(r.finish());
    EXPECT_FALSE(r.failure().empty());
}

// Writes a length prefix of n but appends only `present` bytes, so the claim and the content can
// differ. A prefix of 100000 takes three bytes, which with 17 more makes the twenty of the case's
// name.
Bytes stringOf(std::size_t n, std::size_t present) {
    MessageWriter w;
    w.writePacked(static_cast<std::uint32_t>(n));
    Bytes out = w.bytes();
    out.resize(out.size() + present, 'A');
    return out;
}

// The count is two bytes, low byte first, and a zero element packs into one byte. A count of 65
// therefore gives 67 bytes with no element missing.
Bytes int16ArrayOf(std::uint8_t count) {
    Bytes b{count, 0};
    b.resize(2u + count, 0);
    return b;
}

const auto readString = [](MessageReader& r) { (void)r.readString(); };

// Most inputs break a single rule. The fifth byte of a packed integer has room for four bits, so
// 1F goes past 32. 81 00 is 1 written in two bytes where 01 would do. C0 80 is an overlong zero
// and ED A0 80 the surrogate D800. 80 80 02 is 32768, one above the signed 16-bit range, and 80 80
// 04 is 65536, one above a 16-bit character. The string of 257 has all its bytes, so only its
// length can be refused.
INSTANTIATE_TEST_SUITE_P(
    Values, WireRefuses,
    ::testing::Values(
        BadValue{"PackedPast32Bits",
                 {0xFF, 0xFF, 0xFF, 0xFF, 0x1F},
                 [](MessageReader& r) { (void)r.readPacked(); }},
        BadValue{"PackedLongerThanFive",
                 {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
                 [](MessageReader& r) { (void)r.readPacked(); }},
        BadValue{"PackedNotShortest", {0x81, 0x00}, [](MessageReader& r) { (void)r.readPacked(); }},
        BadValue{"PackedCutShort", {0x81}, [](MessageReader& r) { (void)r.readPacked(); }},
        BadValue{"BoolTwo", {2}, [](MessageReader& r) { (void)r.readBool(); }},
        BadValue{
            "FloatNaN", {0x00, 0x00, 0xC0, 0x7F}, [](MessageReader& r) { (void)r.readFloat(); }},
        BadValue{"FloatCutShort", {0x00, 0x00}, [](MessageReader& r) { (void)r.readFloat(); }},
        BadValue{"StringOf100000InTwentyBytes", stringOf(100000, 17), readString},
        BadValue{"StringOf257", stringOf(257, 257), readString},
        BadValue{"StringOverlongUtf8", {2, 0xC0, 0x80}, readString},
        BadValue{"StringSurrogate", {3, 0xED, 0xA0, 0x80}, readString},
        BadValue{"StringCutUtf8", {1, 0xC3}, readString},
        BadValue{"ByteArrayPastEnd",
                 {0xFF, 0xFF, 1, 2, 3},
                 [](MessageReader& r) { (void)r.readByteArray(); }},
        BadValue{"Int16ArrayOf65", int16ArrayOf(65),
                 [](MessageReader& r) { (void)r.readInt16Array(); }},
        BadValue{"Int16ArrayCountPastEnd",
                 {10, 0, 1, 2},
                 [](MessageReader& r) { (void)r.readInt16Array(); }},
        BadValue{"Int16ArrayElementTooWide",
                 {1, 0, 0x80, 0x80, 0x02},
                 [](MessageReader& r) { (void)r.readInt16Array(); }},
        BadValue{
            "CharPast16Bits", {0x80, 0x80, 0x04}, [](MessageReader& r) { (void)r.readChar(); }},
        BadValue{"TrailingByte", {0x05, 0x00}, [](MessageReader& r) { (void)r.readPacked(); }}),
    [](const auto& param) { return std::string(param.param.name); });

// All 65 elements are present, so the reason must name the limit and not a short input.
TEST(Wire, A65EntryArrayHeaderIsRefusedBeforeItsElements) {
    const Bytes b = int16ArrayOf(65);
    MessageReader r(b);
    (void)r.readInt16Array();
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.failure().find("at most 64"), std::string::npos) << r.failure();
}

// After the boolean 2 fails, later reads return an empty value and leave the reason alone, so a
// caller can read a whole message and check once at the end.
TEST(Wire, AFailedReaderGivesDefaultsAndKeepsTheFirstReason) {
    const Bytes b{2};
    MessageReader r(b);
    EXPECT_FALSE(r.readBool());
    EXPECT_EQ(r.readString(), "");
    EXPECT_EQ(r.readPacked(), 0u);
    EXPECT_NE(r.failure().find("boolean"), std::string::npos) << r.failure();
}

TEST(Wire, FinishFillsTheBodySizeAndRefusesAnOverlongBody) {
    MessageWriter w(MessageType::Command);
    w.writePacked(0x24ef0f6d);
    ASSERT_TRUE(w.finish());
    // The first 5 is the body size and the second the message type, both 16 bits with the low byte
    // first. The size counts just the five packed bytes, not the four of the header.
    EXPECT_EQ(w.bytes(), (Bytes{5, 0, 5, 0, 0xED, 0x9E, 0xBC, 0xA7, 0x02}));

    MessageWriter big(MessageType::Call);
    big.writeByteArray(Bytes(kMaxByteArray, 1));
    EXPECT_FALSE(big.finish()) << "a full byte array leaves no room for the call's header";
    MessageWriter tooLong(MessageType::Call);
    tooLong.writeByteArray(Bytes(kMaxByteArray + 1, 1));
    // One byte above the limit is noticed by the write itself, before finish() is called.
    EXPECT_TRUE(tooLong.overfull());
}

Bytes message(std::int16_t type, const Bytes& body) {
    MessageWriter w(type);
    w.writeRaw(body);
    // Not an ASSERT, because those return without a value and this function has to return its
    // bytes.
    EXPECT_TRUE(w.finish());
    return w.take();
}

TEST(Decoder, SplitsAPacketIntoItsMessagesAndStopsAtABrokenSize) {
    Bytes packet = message(2, {0x01, 0x02});
    // An empty body is valid: the message is then only its four header bytes.
    const Bytes second = message(48, {});
    packet.insert(packet.end(), second.begin(), second.end());
    SplitPacket split = splitPacket(packet);
    ASSERT_EQ(split.messages.size(), 2u);
    EXPECT_TRUE(split.failure.empty());
    EXPECT_EQ(split.messages[0].type, 2);
    EXPECT_EQ(split.messages[0].body.size(), 2u);
    EXPECT_EQ(split.messages[1].type, 48);

    // The header announces a body of 10 bytes of type 5, but 3 follow. The two whole messages
    // before it must still be returned along with the failure.
    packet.insert(packet.end(), {10, 0, 5, 0, 1, 2, 3});
    split = splitPacket(packet);
    EXPECT_EQ(split.messages.size(), 2u);
    EXPECT_NE(split.failure.find("says 10 bytes, 3 follow"), std::string::npos) << split.failure;

    // Three bytes cannot hold a four-byte header, and an empty packet counts as a failure too.
    EXPECT_FALSE(splitPacket(Bytes{3, 0, 5}).failure.empty());
    EXPECT_FALSE(splitPacket(Bytes{}).failure.empty());
}

TEST(Decoder, ReadsEachKindAndRefusesTrailingBytesAndBadFields) {
    EXPECT_TRUE(std::holds_alternative<RemoteCall>(decodeMessage({5, Bytes{0x01, 0x02}})));
    // Reads as object 3, kind 7, controller 0; the byte left over is the object's state.
    const Bytes spawn{0x03, 0x07, 0x00, 0xAA};
    const Message decoded = decodeMessage({3, spawn});
    ASSERT_TRUE(std::holds_alternative<ObjectSpawn>(decoded));
    EXPECT_EQ(std::get<ObjectSpawn>(decoded).netId, 3u);
    EXPECT_EQ(std::get<ObjectSpawn>(decoded).kind, 7u);
    EXPECT_EQ(std::get<ObjectSpawn>(decoded).controllerId, 0);
    EXPECT_EQ(std::get<ObjectSpawn>(decoded).state.size(), 1u);
    const Bytes extra{0x01, 0x00};
    struct Case {
        std::int16_t type;
        Bytes body;
    };
    // The first body has a byte too many and the last a packed integer that is cut short. In the
    // type 3 body the last five bytes are FFFFFFFE, a controller id of -2.
    for (const Case& c :
         {Case{1, extra}, Case{37, Bytes{32}}, Case{43, Bytes{1, 3}}, Case{39, Bytes{1, 0xFF}},
          Case{3, Bytes{1, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0x0F}}, Case{5, Bytes{0x80}}}) {
        EXPECT_TRUE(std::holds_alternative<MalformedMessage>(decodeMessage({c.type, c.body})))
            << "type " << c.type;
    }
    // A type number the decoder does not know is reported apart from a malformed body, so the
    // receiver can treat the two differently.
    EXPECT_TRUE(std::holds_alternative<UnknownMessage>(decodeMessage({7, Bytes{}})));
    EXPECT_TRUE(std::holds_alternative<UnknownMessage>(decodeMessage({-3, Bytes{}})));
    EXPECT_TRUE(std::holds_alternative<CustomMessage>(decodeMessage({48, Bytes{1, 2}})));
}

} // namespace
