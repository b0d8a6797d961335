/*
 * Gives tests the game's data tables from texts held in memory, and a preferences file in a
 * temporary folder. SetResource wraps a text in an engine asset and files its instance id under a
 * path, and PathRange answers the resource manager from that list. Begin installs the hooks and
 * the store, End takes them out again, and both forget the singletons so that no table read by one
 * test reaches the next. The two lists belong to the process, so one GameData can be in use at a
 * time.
 */
#include "Tests/Game/GameDataFixture.h"
#include "Game/AllPictureData.h"
#include "Game/GameImage.h"
#include "Game/ProgressStore.h"
#include "Game/TranslationTable.h"
#include "Modules/JSONSerialize/JSONSerializeModule.h"
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Platform/Foundation/PlayerPrefs.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/ResourceManagerHooks.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Tests/Modules/JSONSerialize/JsonTransferTestTearDown.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"

namespace
{
// Pairs of a lower-case path and an instance id, at most one for a path, since SetResourceObject
// erases the older entry first.
std::vector<std::pair<std::string, int32_t>> s_Resources;
// Holds just the texts made by SetResource, so End destroys those and leaves objects filed by id
// to their caller.
std::vector<Object*> s_Assets;

// The comparison is exact and the stored paths are lower case, so the lookup relies on the path
// arriving in lower case. An unknown path adds no id.
void PathRange(const core::string& path, std::vector<int32_t>& ids)
{
    for (const auto& entry : s_Resources)
        if (entry.first == path.c_str())
            ids.push_back(entry.second);
}
} // namespace

void GameDataFixture::SetUp()
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // The class start-ups, once per process, give engine objects their managed classes.
    static const bool s_ClassesStarted = [] {
        FinalizeEngineMessages();
        TypeManager::Get().CallInitializeClass();
        return true;
    }();
    (void)s_ClassesStarted;
    ASSERT_NE(nullptr,
              CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_GAME_IMAGE}, {0, 2, 0}));
    m_Data.Begin();
}

void GameDataFixture::TearDown()
{
    // The data goes first: End clears statics of managed classes, which need the manager that is
    // destroyed next.
    m_Data.End();
    DestroyTestMonoManager();
}

void GameData::Begin()
{
    // The tables are read through the JSON module's field transfer, as the player loads it.
    JSONSerializeModule::Initialize();
    InstallManagedReferenceHooks();
    InstallManagedFieldTransfer();
    InitializeManagedTransferers();
    s_Resources.clear();
    ResourceManagerHooks hooks = {};
    hooks.getPathRange = &PathRange;
    hooks.preloadDependencies = [](int32_t) {};
    SetResourceManagerHooks(hooks);
    m_Store.reset(new FileDefaultsStore(PreferencesFile().c_str()));
    // SetStore hands back the store it replaces, which is kept so that End can restore it.
    m_Saved = PlayerPrefs::SetStore(m_Store.get());
    ForgetSingletons();
}

void GameData::End()
{
    ForgetSingletons();
    PlayerPrefs::SetStore(m_Saved);
    SetResourceManagerHooks(ResourceManagerHooks{});
    for (Object* asset : s_Assets)
        DestroySingleObject(asset);
    s_Assets.clear();
    s_Resources.clear();
    RemoveJsonFieldTransfer();
    // The behaviour class's start-up put these in once for the whole process; later behaviour tests
    // of this program rebuild their scripts through them.
    InstallManagedReferenceHooks();
}

void GameData::SetResource(const std::string& path, const std::string& text)
{
    Object* object = Produce(TextAsset::GetStaticType(), TextAsset::GetStaticType(), 0, kMemBaseObject,
                             kCreateObjectDefault);
    // The assertion leaves only this function, so after a failure the path stays unset and the
    // calling test runs on.
    ASSERT_NE(nullptr, object);
    static_cast<TextAsset*>(object)->SetText(core::string(text.c_str()));
    SetResourceObject(path, object->GetInstanceID());
    s_Assets.push_back(object);
}

void GameData::SetResourceObject(const std::string& path, int32_t instanceID)
{
    core::string lower(path.c_str());
    // The cast matters for bytes above 127, because tolower is undefined for negative values other
    // than EOF.
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // The iterator continues from what erase returns, as the erased one is no longer valid. A path
    // set twice therefore answers with the later object.
    for (auto entry = s_Resources.begin(); entry != s_Resources.end();)
        entry = entry->first == lower.c_str() ? s_Resources.erase(entry) : entry + 1;
    s_Resources.emplace_back(lower.c_str(), instanceID);
}

std::string GameData::LevelTable()
{
    // Level 15 closes chapter 1, so level 16 is written with chapter 2 and music2. After level 53
    // the chapter becomes 5, but the loop ends before the array is read with it.
    const int lastOfChapter[] = {15, 32, 43, 53};
    std::string json = "[{\"sceneName\":\"Prologue\",\"levelId\":0,\"chapter\":0,\"musicId\":\"intro\"}";
    int chapter = 1;
    for (int level = 1; level <= 53; ++level)
    {
        json += ",{\"sceneName\":\"Level" + std::to_string(level) + "\",\"levelId\":" + std::to_string(level) +
                ",\"chapter\":" + std::to_string(chapter) + ",\"musicId\":\"music" + std::to_string(chapter) + "\"}";
        if (level == lastOfChapter[chapter - 1])
            ++chapter;
    }
    return json + "]";
}

void GameData::Restart()
{
    ForgetSingletons();
    // The old store leaves PlayerPrefs before reset frees it. The result of SetStore is ignored on
    // purpose here, since m_Saved must go on naming the store from before Begin.
    PlayerPrefs::SetStore(m_Saved);
    m_Store.reset(new FileDefaultsStore(PreferencesFile().c_str()));
    PlayerPrefs::SetStore(m_Store.get());
}

void GameData::ForgetSingletons()
{
    VO2ROD_STATICS(ProgressStore)->s_Instance = nullptr;
    VO2ROD_STATICS(AllPictureData)->s_Instance = nullptr;
    VO2ROD_STATICS(TranslationTable)->s_Instance = nullptr;
}
