#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/Foundation/PreferencesStore.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

// The game's data scripts over a preferences file of their own and table resources given as texts;
// every table and store singleton starts unmade. Begin once a scripting manager with the game's
// image is up, End before it goes.
class GameData
{
public:
    void Begin();
    void End();

    // The text resource a path answers from now on; unset paths name nothing.
    void SetResource(const std::string& path, const std::string& text);
    // The object a path answers from now on, for assets other than texts; the caller keeps it.
    void SetResourceObject(const std::string& path, int32_t instanceID);
    // The bare JSON array of a level table: a prologue row, then levels 1 to 53 in chapters of 15,
    // 17, 11 and 10.
    static std::string LevelTable();
    // Forgets every made singleton and reopens the preferences file, as the game's next run.
    void Restart();
    std::string PreferencesFile() const { return m_Folder / "prefs"; }

private:
    void ForgetSingletons();

    TemporaryFolder m_Folder;
    std::unique_ptr<PreferencesStore> m_Store;
    PreferencesStore* m_Saved = nullptr;
};

// The same over a scripting manager of the engine's and the game's images alone.
class GameDataFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void SetResource(const std::string& path, const std::string& text) { m_Data.SetResource(path, text); }
    static std::string LevelTable() { return GameData::LevelTable(); }
    void Restart() { m_Data.Restart(); }
    std::string PreferencesFile() const { return m_Data.PreferencesFile(); }

private:
    GameData m_Data;
};
