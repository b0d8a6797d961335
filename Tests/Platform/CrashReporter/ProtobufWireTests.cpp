/*
 * Checks the protobuf wire writer against literal bytes, and the crash report parser against
 * records put together by hand or by that writer. Written runs a write callback twice, first into
 * a temporary file and then with descriptor -1, so a writer case also proves that measuring and
 * writing agree on the size. SignalRecord relies on the same measuring to build an embedded
 * message, which the parser test places behind unknown fields. The refusal table then feeds the
 * parser malformed bytes and wants both a false result and a reason.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/CrashReporter/PlatformCrashReport.h"
#include "Platform/CrashReporter/ProtobufWireWriter.h"

namespace
{
// What the writer put out, through a real descriptor.
template <typename Write>
std::vector<uint8_t> Written(Write write)
{
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    const size_t counted = write(fileno(file));
    // The callback writes straight to the descriptor, so the stream itself holds nothing buffered
    // and its position is the number of bytes written.
    std::vector<uint8_t> bytes(static_cast<size_t>(ftell(file)));
    rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    EXPECT_EQ(counted, bytes.size());
    EXPECT_EQ(write(-1), bytes.size()); // the measuring pass agrees
    return bytes;
}

// Seven bits go into a byte, lowest first, with 0x80 set while more follow. 300 has the low group
// 0x2C, written as 0xAC, and 300 >> 7 = 2 ends it. UINT64_MAX fills nine groups with 63 bits and
// leaves one bit for a tenth byte.
TEST(ProtobufWireWriterTest, VarintsAreSevenBitGroupsLowFirst)
{
    const struct
    {
        uint64_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {200, {0xC8, 0x01}},
        {300, {0xAC, 0x02}},
        {UINT64_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written([&](int fd) { return WriteVarint(fd, c.value); }), c.bytes) << c.value;
}

TEST(ProtobufWireWriterTest, AStringFieldIsKeyCountAndBytesWithoutTerminator)
{
    // The key is field << 3 | 2 for counted bytes, so field 10 gives 82, or 0x52. A null string
    // below still writes its field, with a count of zero.
    EXPECT_EQ(Written([](int fd) { return WriteStringField(fd, 10, "ab"); }), (std::vector<uint8_t>{0x52, 0x02, 'a', 'b'}));
    EXPECT_EQ(Written([](int fd) { return WriteStringField(fd, 1, nullptr); }), (std::vector<uint8_t>{0x0A, 0x00}));
}

std::vector<uint8_t> SignalRecord()
{
    return Written([](int fd) {
        // The length stands in front of the body, so the body is measured with descriptor -1
        // before the header is written. Here it is (2 + 7) + (2 + 11) = 22 bytes.
        const size_t body = WriteStringField(-1, 1, "SIGSEGV") + WriteStringField(-1, 2, "SEGV_MAPERR");
        return WriteMessageHeader(fd, 1, body) + WriteStringField(fd, 1, "SIGSEGV") + WriteStringField(fd, 2, "SEGV_MAPERR");
    });
}

TEST(CrashReportParserTest, UnknownFieldsOfEveryWireTypeAreSkipped)
{
    // The low three bits of a key are the wire type: 0x78, 0x79, 0x7D and 0x7A are all field 15.
    // They come before the signal on purpose, since skipping one byte too many or too few would
    // put the parser out of step and lose the signal.
    std::vector<uint8_t> bytes = {0x78, 0x05,                                     // field 15 varint
                                  0x79, 1, 2, 3, 4, 5, 6, 7, 8,                   // field 15 fixed64
                                  0x7D, 1, 2, 3, 4,                               // field 15 fixed32
                                  0x7A, 0x01, 0x00};                              // field 15 bytes
    const std::vector<uint8_t> signal = SignalRecord();
    bytes.insert(bytes.end(), signal.begin(), signal.end());
    PlatformCrashReport report;
    std::string error;
    ASSERT_TRUE(ParseCrashReport(bytes.data(), bytes.size(), report, error)) << error;
    EXPECT_EQ(report.signal.name, "SIGSEGV");
    EXPECT_EQ(report.signal.code, "SEGV_MAPERR");
}

TEST(CrashReportParserTest, BadInputIsRefusedWithAReason)
{
    const struct
    {
        const char* label;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated key", {0x8A}},
        {"truncated length", {0x0A}},
        {"length past the end", {0x0A, 0x05, 0x0A}},
        {"varint over ten bytes", {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"group wire type", {0x0B}},
        {"field number zero", {0x02, 0x00}},
        {"signal as a varint", {0x08, 0x01}},
        {"bad field inside the signal", {0x0A, 0x02, 0x0A, 0x05}},
        {"address as a string", {0x0A, 0x02, 0x1A, 0x00}},
        {"truncated fixed64", {0x09, 1, 2}},
        {"log type as a string inside a log record", {0x0A, 0x00, 0x5A, 0x02, 0x22, 0x00}},
    };
    for (const auto& c : cases)
    {
        // Both are new for each case, so a reason left by an earlier case cannot pass for this
        // one's.
        PlatformCrashReport report;
        std::string error;
        EXPECT_FALSE(ParseCrashReport(c.bytes.data(), c.bytes.size(), report, error)) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
}
} // namespace
