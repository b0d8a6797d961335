/*
 * Builds small serialized files in memory and compares the writer's output with bytes spelled out
 * by hand. The layout tests register types and objects, then call Write for a whole file or
 * WriteMetadata for the metadata alone, so that each shift in a field, its padding or its byte
 * order shows up. The later tests take the body of a live object together with its type tree.
 * There the tree drives both the byte swap for big-endian files and the refusal of bodies whose
 * length disagrees with it.
 */
#include "Tools/DataTool/SerializedFileWriter.h"
#include <gtest/gtest.h>
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/ObjectByteSwap.h"

namespace
{
class SerializedFileWriterTest : public ::testing::Test
{
protected:
    // GoogleTest creates a new fixture for each test, so this runs before every one of them,
    // whichever subset or order is chosen.
    void SetUp() override { EnsureCommonStringTable(); }
};

// Copies the half-open range [begin, end). Nothing is checked here: the caller must keep begin <=
// end <= bytes.size(), or the iterators run past the buffer.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t begin, size_t end)
{
    return std::vector<uint8_t>(bytes.begin() + begin, bytes.begin() + end);
}

TEST_F(SerializedFileWriterTest, Version17HeaderAndDataArea)
{
    // The second argument selects big-endian output and is off here, yet the header words still
    // come out high byte first: the size 77 is stored as 00 00 00 4D. The version 8 test shows the
    // same split, a big-endian header with little-endian metadata.
    SerializedFileWriter writer(17, false, false);
    SerializedTypeEntry type;
    type.classID = 1;
    // The 77 bytes of metadata add up as 21 through the type count (version text 12, platform 4,
    // flag 1, count 4), 23 for the type entry, 4 for the object count, 20 for the object entry and
    // 9 zero bytes that close it.
    writer.AddObject(1, writer.AddType(type), {1, 2, 3, 4});
    const std::vector<uint8_t> file = writer.Write();

    // Metadata of 77 bytes behind the header; the data offset 112 is the next multiple of 16 after
    // 97; the file ends with the 4-byte object.
    EXPECT_EQ(Slice(file, 0, 20),
              Golden().Hex("00 00 00 4D  00 00 00 74  00 00 00 11  00 00 00 70  00 00 00 00").Bytes());
    // Fatal on purpose: the next slice reads up to byte 116 and would leave the buffer if the file
    // were shorter.
    ASSERT_EQ(file.size(), 116u);
    EXPECT_EQ(Slice(file, 97, 116), Golden().Zeros(15).Hex("01 02 03 04").Bytes());
}

TEST_F(SerializedFileWriterTest, Version14ObjectEntryAlignsItsLocalID)
{
    // 17 bytes of version text, platform, flag, type count and object count: the entry begins at 30.
    SerializedFileWriter writer(14, false, false);
    // With its closing zero this text takes 17 bytes, which leaves the object entry off a 4-byte
    // boundary. Two padding bytes move the local id from 30 to 32; a text of another length could
    // hide a missing alignment step.
    writer.engineVersion = "10.42.113f1-test";
    // Each byte of the id is different, so the expected 08 07 06 05 04 03 02 01 proves both the
    // full 64-bit width and the little-endian order.
    writer.AddObject(0x0102030405060708, 0, {0, 0, 0, 0});
    // No type was added, so index 0 has no type entry behind it to supply a class. It is set by
    // hand and appears as 01 00 in the object entry.
    writer.objects[0].classID = 1;

    const std::vector<uint8_t> expected = Golden()
                                              .Text("10.42.113f1-test")
                                              .Hex("09 00 00 00  00  00 00 00 00  01 00 00 00")
                                              .Hex("00 00  08 07 06 05 04 03 02 01")
                                              .Hex("00 00 00 00  04 00 00 00  00 00 00 00  01 00  FF FF")
                                              .Hex("00 00 00 00  00 00 00 00  00")
                                              .Bytes();
    EXPECT_EQ(writer.WriteMetadata(), expected);
}

TEST_F(SerializedFileWriterTest, Version17TypeEntriesCarryAScriptIDOnlyForScripts)
{
    SerializedFileWriter writer(17, true, false);
    SerializedTypeEntry script;
    script.classID = 114;
    script.scriptTypeIndex = 0;
    // Each hash is four 32-bit words, and this writer is big-endian, so the word 0x01020304 is
    // expected as 01 02 03 04.
    script.scriptID = Hash128Words{{0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10}};
    script.oldTypeHash = Hash128Words{{0x11121314, 0, 0, 0x21222324}};
    writer.AddType(script);
    // The script index and script id keep their defaults. The index is then written as FF FF and
    // the id is left out altogether, so this entry takes 23 bytes where the script's takes 39.
    SerializedTypeEntry native;
    native.classID = 1;
    native.oldTypeHash = Hash128Words{{0xA1A2A3A4, 0, 0, 0}};
    writer.AddType(native);
    // The reference's local id needs one byte of padding: 21 bytes through the type count, 39 and
    // 23 for the types, then 4 each for the object count, the reference count and the reference's
    // index make 95.
    writer.scriptReferences.push_back(ScriptReferenceEntry{0, 7});

    const std::vector<uint8_t> expected =
        Golden()
            .Text("10.42.113f1")
            .Hex("00 00 00 09  00  00 00 00 02")
            // class 114, not stripped, script type index 0, script id, old type hash
            .Hex("00 00 00 72  00  00 00")
            .Hex("01 02 03 04  05 06 07 08  09 0A 0B 0C  0D 0E 0F 10")
            .Hex("11 12 13 14  00 00 00 00  00 00 00 00  21 22 23 24")
            // class 1, script type index -1: the old type hash follows at once
            .Hex("00 00 00 01  00  FF FF")
            .Hex("A1 A2 A3 A4  00 00 00 00  00 00 00 00  00 00 00 00")
            // no objects; one script reference {0, 7} whose local id is aligned from 95 to 96
            .Hex("00 00 00 00  00 00 00 01  00 00 00 00  00  00 00 00 00 00 00 00 07")
            .Hex("00 00 00 00  00")
            .Bytes();
    EXPECT_EQ(writer.WriteMetadata(), expected);
}

TEST_F(SerializedFileWriterTest, Version8KeepsItsMetadataAtTheEnd)
{
    SerializedFileWriter writer(8, false, false);
    auto tree = std::make_shared<TypeTree>();
    tree->AssignTypeString(tree->Root(), "int");
    tree->AssignNameString(tree->Root(), "Base");
    // In this version a node is stored as its two strings followed by six 32-bit words. The size
    // and index set here are the first two of those words, 04 00 00 00 and 00 00 00 00.
    tree->Nodes()[0].m_ByteSize = 4;
    tree->Nodes()[0].m_Index = 0;
    // The object's four bytes sit at 32 to 36, directly after the padded header, and the 91 bytes
    // of metadata follow, which gives the file size 127. Since the data offset is 0, the entry's
    // byte start of 32 counts from the beginning of the file. The id 5 takes only four bytes here.
    writer.AddObject(5, writer.FindOrAddType(1, tree), {0xDE, 0xAD, 0xBE, 0xEF});

    const std::vector<uint8_t> expected =
        Golden()
            // metadata 91 bytes with the endianness byte, file 127, format 8, data offset 0
            .Hex("00 00 00 5B  00 00 00 7F  00 00 00 08  00 00 00 00  00 00 00 00")
            .Zeros(12)
            .Hex("DE AD BE EF")
            .Hex("00")
            .Text("10.42.113f1")
            .Hex("09 00 00 00  01 00 00 00  01 00 00 00")
            .Text("int")
            .Text("Base")
            .Hex("04 00 00 00  00 00 00 00  00 00 00 00  01 00 00 00  00 00 00 00  00 00 00 00")
            // skipped word, one object {5, byte start 32, 4 bytes, type id = class 1, class 1, skipped}
            .Hex("00 00 00 00  01 00 00 00")
            .Hex("05 00 00 00  20 00 00 00  04 00 00 00  01 00 00 00  01 00  00 00")
            .Hex("00 00 00 00  00")
            .Bytes();
    EXPECT_EQ(writer.Write(), expected);
}

TEST_F(SerializedFileWriterTest, LiveObjectBodiesAreSwappedByTheirTree)
{
    Swappy object;
    const ObjectBody body = MakeObjectBody(object, "Swappy");
    // The 28 bytes cover what a swap has to tell apart: a 4-byte and a 2-byte number, a single
    // byte with padding, a string with its count and padding, an array of 2-byte numbers, and a
    // float at byte 24.
    const std::vector<uint8_t> little = Golden()
                                            .Hex("04 03 02 01  06 05  01  00")
                                            .Hex("02 00 00 00  68 69 00 00")
                                            .Hex("02 00 00 00  0B 0A 0D 0C")
                                            .Hex("00 00 80 3F")
                                            .Bytes();
    // Only multi-byte values are reversed. The string's count 2 changes to 00 00 00 02, while its
    // characters 68 69, the single byte 01 and the padding stay where they are.
    const std::vector<uint8_t> big = Golden()
                                         .Hex("01 02 03 04  05 06  01  00")
                                         .Hex("00 00 00 02  68 69 00 00")
                                         .Hex("00 00 00 02  0A 0B 0C 0D")
                                         .Hex("3F 80 00 00")
                                         .Bytes();
    EXPECT_EQ(body.bytes, little);

    SerializedFileWriter writer(17, true, true);
    ASSERT_TRUE(writer.AddObject(1, 114, body));
    EXPECT_EQ(writer.objects[0].bytes, big);

    std::vector<uint8_t> back = big;
    // The flag tells which order the bytes are in at the moment: true for this big-endian body,
    // false for the little-endian ones in the next test. It matters because string and array
    // counts have to be understood during the walk to know how many elements follow.
    ASSERT_TRUE(SwapObjectByteOrder(*body.tree, back, true, nullptr));
    EXPECT_EQ(back, little);
}

TEST_F(SerializedFileWriterTest, SwapRefusesBodiesTheTreeDoesNotDescribe)
{
    Swappy object;
    const ObjectBody body = MakeObjectBody(object, "Swappy");
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> longer = body.bytes;
    longer.push_back(0);
    std::vector<uint8_t> hugeCount = body.bytes;
    // Byte 8 is the low byte of the string's count, so 2 becomes 255. The characters start at byte
    // 12 and only 16 bytes remain, which is why the error names the character field and not the
    // count.
    hugeCount[8] = 0xFF;
    const Case cases[] = {
        {"cut inside the float", std::vector<uint8_t>(body.bytes.begin(), body.bytes.end() - 2),
         "field \"m_Float\" (float) at byte 24: the body ends first"},
        {"a byte too many", longer, "the type tree describes 28 bytes but the body has 29"},
        {"string count beyond the body", hugeCount, "field \"data\" (char) at byte 12: the body ends first"},
    };
    for (const Case& c : cases)
    {
        // The swap works in place and the case is const, so each run gets its own copy.
        std::vector<uint8_t> bytes = c.bytes;
        std::string error;
        EXPECT_FALSE(SwapObjectByteOrder(*body.tree, bytes, false, &error)) << c.name;
        EXPECT_EQ(error, c.message) << c.name;
    }
}

TEST_F(SerializedFileWriterTest, LittleEndianFilesRefuseBodiesTheTreeDoesNotDescribe)
{
    Swappy object;
    const ObjectBody body = MakeObjectBody(object, "Swappy");
    ObjectBody longer = body;
    longer.bytes.push_back(0);
    ObjectBody cut = body;
    cut.bytes.resize(cut.bytes.size() - 2);
    const struct
    {
        const ObjectBody& body;
        const char* message;
    } cases[] = {
        {longer, "the type tree describes 28 bytes but the body has 29"},
        {cut, "field \"m_Float\" (float) at byte 24: the body ends first"},
    };
    for (const auto& c : cases)
    {
        // A little-endian file needs no swap for these bodies, but AddObject still has to check
        // them against the tree and give the same messages as the swap does.
        SerializedFileWriter writer(17, false, true);
        std::string error;
        EXPECT_FALSE(writer.AddObject(1, 114, c.body, &error)) << c.message;
        EXPECT_EQ(error, c.message);
        // A refused body must leave no entry behind, or the object table would list an object that
        // was never accepted.
        EXPECT_TRUE(writer.objects.empty()) << c.message;
    }
}
} // namespace
