#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

// The player on bundles with one file of Data damaged: each damage gives the engine's error for that
// file and a clean end, never a crash or a hang.
namespace
{
// Bytes from a fixed seed, so that a damaged file is the same in every run.
std::string RandomBytes(uint32_t seed, size_t count)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

class DamagedBundleRunTest : public PlayerRunFixture
{
protected:
    // A bundle of the game that starts and moves on to its one level, whose controller reads the
    // level's texts from the translation table.
    void WriteGameBundle()
    {
        WriteGameTables();
        if (HasFatalFailure())
            return;
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/LevelClear.json", "\"unlockAllSetting\": false",
                    "\"unlockAllSetting\": false");
    }
    std::string DataFile(const std::string& name) const { return Bundle() + "/Data/" + name; }
    // The sample bundle: one scene whose counter never quits.
    void WriteSampleBundle() { WriteBundle(VURUZ_SAMPLE_BUNDLE, "\"quitAfterFrames\": 0", "\"quitAfterFrames\": 0"); }
};
} // namespace

// Random bytes over the start of one of the game's tables in their text resource: the table's parse
// fails with the engine's exception, the game goes on with that table empty (labels show their
// fall-back) and the level loads and runs to the end of the bound.
TEST_F(DamagedBundleRunTest, ADamagedTableTextIsReportedAndTheLevelStillRuns)
{
    WriteGameBundle();
    std::string intact;
    ASSERT_TRUE(ReadTestFile(DataFile("resources.assets"), intact));
    // The first member of each table's first row.
    for (const char* row : {"\"key\":\"1\"", "\"sceneName\":\"Level1\""})
    {
        SCOPED_TRACE(row);
        std::string resources = intact;
        const size_t text = resources.find(row);
        ASSERT_NE(std::string::npos, text);
        resources.replace(text, 8, RandomBytes(3, 8));
        ASSERT_TRUE(WriteTestFile(DataFile("resources.assets"), resources));

        const PlayerRunResult run = Run("'" + Bundle() + "' -frames 60");
        EXPECT_EQ(0, run.exitCode) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "ArgumentException: JSON parse error")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "Analytics: scene Level1\n")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "ran 60 frames;")) << run.output;
    }
}

// A deleted file that a loaded one refers to is named once by the engine's error, whether the first
// scene, the level or the resources need it.
TEST_F(DamagedBundleRunTest, AMissingReferencedFileIsNamedOnce)
{
    WriteGameBundle();
    for (const char* name : {"sharedassets0.assets", "sharedassets1.assets", "resources.assets"})
    {
        SCOPED_TRACE(name);
        const std::string moved = m_Folder / "moved";
        ASSERT_EQ(0, std::rename(DataFile(name).c_str(), moved.c_str()));
        const PlayerRunResult run = Run("'" + Bundle() + "' -frames 60");
        ASSERT_EQ(0, std::rename(moved.c_str(), DataFile(name).c_str()));
        EXPECT_EQ(1, run.exitCode) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "Could not open file " + DataFile(name) + " for read\n")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "Could not open file ")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "ran 60 frames;")) << run.output;
    }
}

// A damaged or missing scene or shared-assets file: the engine names it, the scene loads without what
// it held and the bounded run goes to its end as on the device, but ends with status 1 and a line
// for the file instead of passing for a good run.
TEST_F(DamagedBundleRunTest, ABundleThatDidNotLoadWholeEndsItsBoundedRunWithStatusOne)
{
    WriteSampleBundle();
    const struct
    {
        const char* file;
        const char* damage;
        const char* error;
    } cases[] = {
        {"level0", "half", "Unknown error occurred while loading '"},
        {"level0", "empty", "Unknown error occurred while loading '"},
        {"level0", "delete", "Could not open file "},
        {"sharedassets0.assets", "half", "Unknown error occurred while loading '"},
        {"sharedassets0.assets", "delete", "Could not open file "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " " + c.damage);
        const std::string path = DataFile(c.file);
        std::string intact;
        ASSERT_TRUE(ReadTestFile(path, intact));
        if (std::string(c.damage) == "delete")
            ASSERT_EQ(0, std::remove(path.c_str()));
        else
            ASSERT_TRUE(WriteTestFile(path, std::string(c.damage) == "half" ? intact.substr(0, intact.size() / 2) : ""));
        const PlayerRunResult run = Run("'" + Bundle() + "' -frames 3");
        ASSERT_TRUE(WriteTestFile(path, intact));
        EXPECT_EQ(1, run.exitCode) << run.output;
        EXPECT_LE(1, CountOf(run.output, c.error + path)) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "ran 3 frames;")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "player: the bundle's file " + path + " failed to load\n")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "player: exit status 1 (bundle files that failed to load: 1; files of the "
                                         "options not written: 0)\n"))
            << run.output;
    }
    const PlayerRunResult intact = Run("'" + Bundle() + "' -frames 3");
    EXPECT_EQ(0, intact.exitCode) << intact.output;
    EXPECT_EQ(0, CountOf(intact.output, "player: ")) << intact.output;
}
