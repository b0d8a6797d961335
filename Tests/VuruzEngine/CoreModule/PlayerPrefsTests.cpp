/*
 * Tests the managed preference calls over stores that can be exchanged. The fixture points the
 * home and library variables into a temporary folder, installs a file store there and puts the
 * earlier store back at the end. A second file store on the same path plays the game's next run,
 * since it knows only what was written to disk. Failures are provoked with a store that refuses
 * values and with a path that cannot be created.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Platform/Foundation/PlayerPrefs.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Platform/Foundation/FoundationTestEnvironment.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/PlayerPrefs.h"

namespace
{
ScriptingString* Text(const char* text)
{
    return scripting_string_new(text);
}

// A store that refuses every value, as a store over a full or read-only disk would.
class RefusingStore : public PreferencesStore
{
public:
    bool SetInt(const core::string&, int32_t) override { return false; }
    bool SetFloat(const core::string&, float) override { return false; }
    bool SetString(const core::string&, const core::string&) override { return false; }
    bool GetInt(const core::string&, int32_t&) const override { return false; }
    bool GetFloat(const core::string&, float&) const override { return false; }
    bool GetString(const core::string&, core::string&) const override { return false; }
    bool HasKey(const core::string&) const override { return false; }
    void DeleteAll() override {}
    // Saving still succeeds, so a failure seen with this store comes from the setters.
    bool Sync() override { return true; }
};

// The managed preferences over a file store in a temporary home; no test reaches the user's folders.
class PlayerPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        m_Environment.Set("HOME", m_Home.Path().c_str());
        m_Environment.Set("XDG_DATA_HOME", (m_Home / "data").c_str());
        m_Environment.Set("XDG_CACHE_HOME", (m_Home / "cache").c_str());
        m_Environment.Set("XDG_CONFIG_HOME", (m_Home / "config").c_str());
        m_Environment.Set("VURUZ_LIBRARY_PATH", (m_Home / "Library").c_str());
        m_Environment.Set("VURUZ_CACHES_PATH", (m_Home / "Caches").c_str());
        // The environment is redirected first, so that whatever the store looks up in it already
        // points into the temporary home.
        Install(new FileDefaultsStore(FilePath().c_str()));
    }
    // Runs before the members are destroyed, so the preferences no longer refer to the test's
    // store when m_Store deletes it.
    void TearDown() override { PlayerPrefs::SetStore(m_Saved); }

    std::string FilePath() const { return m_Home / "Library/Preferences/prefs"; }
    // Takes ownership of the store and makes it the active one. Only the first call, from SetUp,
    // remembers what was active before; later swaps inside a test must not replace it, or TearDown
    // would restore one of the test's own stores.
    void Install(PreferencesStore* store)
    {
        m_Store.reset(store);
        PreferencesStore* previous = PlayerPrefs::SetStore(store);
        if (!m_HasSaved)
            m_Saved = previous;
        m_HasSaved = true;
    }

    TemporaryFolder m_Home;
    ScopedEnvironment m_Environment;
    std::unique_ptr<PreferencesStore> m_Store;
    PreferencesStore* m_Saved = nullptr;
    // A flag of its own, because the store found at the start may be null and that has to be
    // restored as well.
    bool m_HasSaved = false;
};

// A value set is read back at once; Save puts it on disk, where the game's next run (a store that
// knows only the file) finds it.
TEST_F(PlayerPrefsTest, ValueIsReadBeforeSaveAndByTheNextRunAfterIt)
{
    PlayerPrefs_SetInt(Text("k"), 7);
    EXPECT_EQ(7, PlayerPrefs_GetInt(Text("k")));
    // The key exists but holds an integer, so the float getter gives its default.
    EXPECT_EQ(1.5f, PlayerPrefs_GetFloat(Text("k"), 1.5f));
    EXPECT_FALSE(FileDefaultsStore(FilePath().c_str()).HasKey("k")) << "only Save writes the file";

    PlayerPrefs_Save();
    // The new store replaces the one that held the value in memory, so the 7 below has to come
    // from the file.
    Install(new FileDefaultsStore(FilePath().c_str()));
    EXPECT_EQ(7, PlayerPrefs_GetInt(Text("k")));
    EXPECT_TRUE(PlayerPrefs_HasKey(Text("k")));
}

// Pairs a setter with its name, so that one loop can run them all and say which one failed.
struct SetterCase
{
    const char* what;
    std::function<void()> set;
};

// Whether the store refuses outright or cannot keep the value on disk, each setter raises the one
// PlayerPrefsException and the key keeps what it had.
TEST_F(PlayerPrefsTest, RefusedValuesRaisePlayerPrefsException)
{
    const SetterCase setters[] = {
        {"SetInt", [] { PlayerPrefs_SetInt(Text("k"), 1); }},
        {"SetFloat", [] { PlayerPrefs_SetFloat(Text("k"), 1.0f); }},
        {"SetString", [] { PlayerPrefs_SetString(Text("k"), Text("v")); }},
    };
    {
        // An ordinary file takes the place of a parent folder, so the second store cannot create
        // its directory. The enclosing block closes the stream, and the file is complete before a
        // store is made.
        std::ofstream blocker(m_Home / "blocker");
        blocker << "a file where the store's folder should be";
    }
    TestLogRecorder log;
    // Functions instead of finished stores, because Install takes ownership and each store should
    // come into being only on its turn.
    const std::function<PreferencesStore*()> stores[] = {
        [] { return new RefusingStore(); },
        [this] { return new FileDefaultsStore((m_Home / "blocker/Preferences/prefs").c_str()); },
    };
    for (size_t s = 0; s < 2; ++s)
    {
        Install(stores[s]());
        for (const SetterCase& c : setters)
        {
            const RaisedException raised = RaisedBy(c.set);
            EXPECT_EQ("VuruzEngine.PlayerPrefsException", raised.klass) << c.what << " store " << s;
            EXPECT_EQ(kPlayerPrefsSetFailedMessage, raised.message) << c.what << " store " << s;
            // The key was never set, so it must still be missing, even from what the store holds
            // in memory.
            EXPECT_FALSE(PlayerPrefs_HasKey(Text("k"))) << c.what << " store " << s;
        }
    }
}

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefaultsAndDeleteAllClearsEveryKey)
{
    EXPECT_EQ(0, PlayerPrefs_GetInt(Text("never")));
    ScriptingString* missing = PlayerPrefs_GetString(Text("never"));
    // A missing key gives an empty string and not null, which is checked before the text is read.
    ASSERT_NE(nullptr, missing);
    EXPECT_EQ("", scripting_string_to_utf8(missing));
    // An explicit null default is likewise turned into an empty string.
    ScriptingString* nullDefault = PlayerPrefs_GetString(Text("never"), nullptr);
    ASSERT_NE(nullptr, nullDefault);
    EXPECT_EQ("", scripting_string_to_utf8(nullDefault));

    PlayerPrefs_SetInt(Text("a"), 1);
    PlayerPrefs_SetFloat(Text("b"), 2.0f);
    PlayerPrefs_SetString(Text("c"), Text("three"));
    EXPECT_EQ(1.0f, PlayerPrefs_GetFloat(Text("a"), 1.0f)) << "an integer is no float";
    EXPECT_EQ("three", scripting_string_to_utf8(PlayerPrefs_GetString(Text("c"))));
    PlayerPrefs_DeleteAll();
    for (const char* key : {"a", "b", "c"})
        EXPECT_FALSE(PlayerPrefs_HasKey(Text(key))) << key;
    // The given default comes back, not the 1 stored before the deletion.
    EXPECT_EQ(-4, PlayerPrefs_GetInt(Text("a"), -4));
    EXPECT_FALSE(FileDefaultsStore(FilePath().c_str()).HasKey("a"));
}

// Without a store of the shell's, the preferences live in the library folder of the environment.
TEST_F(PlayerPrefsTest, DefaultStoreLivesUnderTheLibraryFolder)
{
    // Null selects the default store, whose path follows the library variable set by the fixture
    // and so stays in the temporary home.
    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(m_Home / "Library/Preferences/PlayerPrefs.prefs", std::string(GetDefaultPreferencesFilePath().c_str()));
    PlayerPrefs_SetInt(Text("d"), 5);
    PlayerPrefs_Save();
    // The native getter has to see what the managed setter stored, as both work on the same store.
    EXPECT_EQ(5, PlayerPrefs::GetInt("d", 0));
    // Choosing the default store a second time must still lead to the saved value.
    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(5, PlayerPrefs_GetInt(Text("d")));
}
} // namespace
