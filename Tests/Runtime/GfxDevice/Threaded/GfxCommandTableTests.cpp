/*
 * Holds the threaded device's command table to what its users rely on, without starting a device
 * or a thread. The tests walk the rows by index and also look them up by id, and both ways must
 * lead to the same row. Rows marked as not handled are reserved and must stay empty, while the
 * fixed layouts of the handled rows are run through the stream reader.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/Threaded/GfxCommandLayouts.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"

TEST(GfxCommandTable, CoversTheIdRangeOnceInOrder)
{
    const GfxCommandInfo* table = GetGfxCommandTable();
    std::set<std::string> names;
    int handled = 0;
    std::vector<uint32_t> reserved;
    for (int i = 0; i < kGfxCommandCount; ++i)
    {
        EXPECT_EQ(uint32_t(kGfxCommandFirst + i), table[i].id);
        // Compares addresses, so the lookup has to return the table's own row and not an equal
        // copy.
        EXPECT_EQ(&table[i], FindGfxCommand(table[i].id));
        EXPECT_TRUE(names.insert(table[i].name).second) << table[i].name;
        if (table[i].handled)
            ++handled;
        else
            reserved.push_back(table[i].id);
    }
    EXPECT_EQ(215, kGfxCommandCount);
    EXPECT_EQ(193, handled);
    // The reserved ids number 2 + 9 + 10 + 1 = 22, which is the 215 rows less the 193 handled
    // ones.
    std::vector<uint32_t> expected = {10050, 10130};
    for (uint32_t id = 10138; id <= 10146; ++id)
        expected.push_back(id);
    for (uint32_t id = 10152; id <= 10161; ++id)
        expected.push_back(id);
    expected.push_back(10193);
    EXPECT_EQ(expected, reserved);
    // The 215 ids run without a gap, so null at 10000 and at 10216 pins the range to 10001 through
    // 10215.
    EXPECT_EQ(nullptr, FindGfxCommand(10000));
    EXPECT_EQ(nullptr, FindGfxCommand(10216));
    EXPECT_EQ(nullptr, FindGfxCommand(0));
}

TEST(GfxCommandTable, ReservedIdsCarryNothing)
{
    for (int i = 0; i < kGfxCommandCount; ++i)
    {
        const GfxCommandInfo& row = GetGfxCommandTable()[i];
        if (row.handled)
            continue;
        EXPECT_STREQ("", row.layout) << row.id;
        EXPECT_EQ(kGfxCommandFlagNone, row.flags) << row.id;
    }
}

TEST(GfxCommandTable, FlagsOfSampleRows)
{
    struct Case
    {
        uint32_t id;
        uint8_t flags;
    };
    const uint8_t S = kGfxCommandFlagSubmit, B = kGfxCommandFlagBlock, C = kGfxCommandFlagConditional;
    const Case cases[] = {
        {kGfxCmd_SetViewport, 0},       {kGfxCmd_Clear, S},         {kGfxCmd_FinishRendering, uint8_t(S | B)},
        {kGfxCmd_Quit, uint8_t(S | B)}, {kGfxCmd_CreateGpuProgram, uint8_t(S | B)},
        {kGfxCmd_UploadSparseTextureTile, uint8_t(S | C)}, {kGfxCmd_WaitAsyncReadback, uint8_t(S | B | C)},
        {kGfxCmd_EndOfRecording, 0},      {kGfxCmd_DynamicBatchMesh, S}, {kGfxCmd_EndCommandBufferSection, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.flags, FindGfxCommand(c.id)->flags) << c.id;
}

// Every fixed layout must parse: a typo in a field code or an 8-aligned block size the reader does
// not know would make the worker lose its place in the stream.
TEST(GfxCommandTable, EveryFixedLayoutParses)
{
    std::vector<uint8_t> zeros(512, 0);
    for (int i = 0; i < kGfxCommandCount; ++i)
    {
        const GfxCommandInfo& row = GetGfxCommandTable()[i];
        const std::string layout = row.layout;
        if (!row.handled || layout.find_first_of("+*v") != std::string::npos)
            continue;
        // A fresh stream and reader for each row start the parse at offset 0, whatever the row
        // before consumed.
        ThreadedStreamBuffer stream(zeros.data(), static_cast<int32_t>(zeros.size()));
        GfxCommandReader reader(stream);
        EXPECT_TRUE(SkipFixedGfxCommandFields(reader, row)) << row.id << " \"" << layout << "\"";
    }
}
