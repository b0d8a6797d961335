#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>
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

    enum DamageKind
    {
        kCutInHalf,
        kEmptied,
        kRandomBytes,
        kDeleted,
    };
    struct Damage
    {
        DamageKind kind;
        uint32_t seed;
    };

    // False when the file cannot be read or written back.
    static bool DamageFile(const std::string& path, const Damage& damage)
    {
        std::string bytes;
        if (!ReadTestFile(path, bytes))
            return false;
        std::error_code error;
        if (damage.kind == kDeleted)
            return std::filesystem::remove(path, error);
        if (damage.kind == kCutInHalf)
            return WriteTestFile(path, bytes.substr(0, bytes.size() / 2));
        if (damage.kind == kEmptied)
            return WriteTestFile(path, "");
        // A run of bytes where the seed puts it: in the header, the type tree or an object's body.
        std::mt19937 generator(damage.seed);
        const size_t length = std::min<size_t>(16, bytes.size());
        const size_t at = bytes.size() > length ? generator() % (bytes.size() - length) : 0;
        bytes.replace(at, length, RandomBytes(damage.seed, length));
        return WriteTestFile(path, bytes);
    }

    // Every damage of every file of Data (but the data tool's own record), each on a copy of Bundle()
    // run on its own, `parallel` runs at a time, for `frames` frames under a time limit: each ends
    // with status 0 or 1 and its closing line, never by a signal or the limit. A file cut, emptied
    // or deleted always ends with status 1, and the log names the file.
    void RunCampaign(const std::vector<Damage>& damages, int64_t frames, size_t parallel)
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Bundle() + "/Data"))
            if (entry.is_regular_file() && entry.path().filename() != ".vuruzdata-bundle")
                files.push_back(entry.path().lexically_relative(Bundle() + "/Data").string());
        std::sort(files.begin(), files.end());
        ASSERT_LE(5u, files.size());
        struct Case
        {
            std::string file;
            Damage damage;
        };
        std::vector<Case> cases;
        for (const std::string& file : files)
            for (const Damage& damage : damages)
                cases.push_back({file, damage});
        const std::string prefix = "campaign-" + std::to_string(m_Campaigns++) + "-case-";
        std::vector<PlayerRunResult> results(cases.size());
        std::atomic<size_t> next(0);
        std::vector<std::thread> runners;
        for (size_t i = 0; i < parallel; ++i)
            runners.emplace_back([&] {
                for (size_t at = next++; at < cases.size(); at = next++)
                    results[at] = RunDamaged(m_Folder / (prefix + std::to_string(at)), cases[at].file,
                                             cases[at].damage, frames);
            });
        for (std::thread& runner : runners)
            runner.join();
        for (size_t i = 0; i < cases.size(); ++i)
        {
            const Case& c = cases[i];
            const std::string& out = results[i].output;
            const std::string path = (m_Folder / (prefix + std::to_string(i))) + "/Bundle/Data/" + c.file;
            SCOPED_TRACE(c.file + " " + kDamageNames[c.damage.kind] + " " + std::to_string(c.damage.seed));
            const std::string tail = out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
            const int status = results[i].exitCode;
            EXPECT_TRUE(status == 0 || status == 1) << "status " << status << "\n" << tail;
            if (status != 0 && status != 1)
                continue;
            const bool started = CountOf(out, "ran " + std::to_string(frames) + " frames;") == 1;
            EXPECT_TRUE(started || CountOf(out, " intialization failed\n") == 1) << tail;
            if (c.damage.kind == kRandomBytes)
                continue;
            EXPECT_EQ(1, status) << tail;
            if (c.file.compare(0, 8, "Managed/") == 0)
                EXPECT_EQ(1, CountOf(out, "VO2ROD start-up failed: ")) << tail;
            else if (c.file == "globalgamemanagers" && c.damage.kind == kDeleted)
                EXPECT_EQ(1, CountOf(out, "No GlobalGameManagers file was found at " +
                                              path.substr(0, path.size() - c.file.size() - 1)))
                    << tail;
            else
                EXPECT_LE(1, CountOf(out, path)) << tail;
        }
    }

    // In its own folder, which is its home too.
    PlayerRunResult RunDamaged(const std::string& folder, const std::string& file, const Damage& damage,
                               int64_t frames) const
    {
        const std::string bundle = folder + "/Bundle";
        PlayerRunResult result;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::filesystem::copy(Bundle(), bundle, std::filesystem::copy_options::recursive, error);
        if (error || !DamageFile(bundle + "/Data/" + file, damage))
        {
            result.output = "cannot copy the bundle";
            return result;
        }
        const std::string log = folder + "/output.txt";
        const std::string command = "cd '" + folder + "' && HOME='" + folder + "' VURUZ_LIBRARY_PATH='" + folder +
                                    "/Library' VURUZ_CACHES_PATH='" + folder + "/Caches' VURUZ_DOCUMENTS_PATH='" +
                                    folder + "/Documents' timeout -k 10 120 '" + VURUZ_PLAYER_PROGRAM + "' '" +
                                    bundle + "' -frames " + std::to_string(frames) + " > '" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ReadTestFile(log, result.output);
        std::filesystem::remove_all(bundle, error);
        return result;
    }

private:
    static constexpr const char* kDamageNames[] = {"cut in half", "emptied", "random bytes", "deleted"};
    int m_Campaigns = 0;
};
} // namespace

// Random bytes over the start of one of the game's tables in their text resource: the table's parse
// fails with the engine's exception, the game goes on with that table empty (labels show their
// fall-back) and the level loads and runs to the end of the bound, which then ends with status 1 and
// names the file that holds the text.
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
        EXPECT_EQ(1, run.exitCode) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "ArgumentException: JSON parse error")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "player: the bundle's file " + DataFile("resources.assets") +
                                             " failed to load\n"))
            << run.output;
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

// The short form of the campaign below, in the default run: every file of the sample bundle cut in
// half, given random bytes and deleted.
TEST_F(DamagedBundleRunTest, EveryFileOfTheSampleDamagedEndsCleanly)
{
    WriteSampleBundle();
    RunCampaign({{kCutInHalf, 0}, {kRandomBytes, 3}, {kDeleted, 0}}, 3, 1);
}

// Random bytes over level1 at seed 4 drop the collider from its game object's component list; the
// load-time repair puts it back and wakes it before any transform of the scene is awake, so there is
// no hierarchy to place its shapes from yet. The scene's own awake builds them, and the run ends.
TEST_F(DamagedBundleRunTest, AColliderRepairedBeforeItsTransformIsAwakeWaitsForTheSceneAwake)
{
    WriteGameBundle();
    const PlayerRunResult run = RunDamaged(m_Folder / "damaged", "level1", {kRandomBytes, 4}, 60);
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "CheckConsistency: GameObject does not reference component BoxCollider2D. "
                                     "Fixing.\n"))
        << run.output;
    EXPECT_EQ(1, CountOf(run.output, "ran 60 frames;")) << run.output;
}

// Random bytes over level1's shared assets at seed 2 damage the script of the level's controller:
// the engine names the behaviour whose script is missing, so the level's EventLink finds no target
// and raises, as managed code does on a null reference, and the run ends.
TEST_F(DamagedBundleRunTest, AnEventLinkWithoutItsTargetRaisesANullReference)
{
    WriteGameBundle();
    const PlayerRunResult run = RunDamaged(m_Folder / "damaged", "sharedassets1.assets", {kRandomBytes, 2}, 60);
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "The referenced script on this Behaviour (Game Object 'Puzzle') is missing!\n"))
        << run.output;
    EXPECT_EQ(1, CountOf(run.output, "NullReferenceException: Object reference not set to an instance of an "
                                     "object.\n  at PlayerSample.EventLink.Start ()\n"))
        << run.output;
    EXPECT_EQ(1, CountOf(run.output, "ran 60 frames;")) << run.output;
}

namespace
{
class DamagedBundleCampaignSlow : public DamagedBundleRunTest
{
};
} // namespace

// Every file of a game bundle that boots into its level, and of the sample, damaged in every way,
// random bytes at eight seeds (2 and 4 are the cases of the two tests above).
TEST_F(DamagedBundleCampaignSlow, EveryFileDamagedInEveryWayEndsCleanly)
{
    const std::vector<Damage> damages = {{kCutInHalf, 0},   {kEmptied, 0},     {kDeleted, 0},
                                         {kRandomBytes, 1}, {kRandomBytes, 2}, {kRandomBytes, 3},
                                         {kRandomBytes, 4}, {kRandomBytes, 5}, {kRandomBytes, 6},
                                         {kRandomBytes, 7}, {kRandomBytes, 8}};
    WriteGameBundle();
    RunCampaign(damages, 60, 2);
    std::filesystem::remove_all(Bundle());
    WriteSampleBundle();
    RunCampaign(damages, 3, 2);
}
