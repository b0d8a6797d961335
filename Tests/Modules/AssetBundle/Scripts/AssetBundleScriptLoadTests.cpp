/*
 * Loads bundles from memory as a script would and checks what becomes usable, or which error comes
 * back. Each test writes an archive to a temporary folder, reads its bytes and passes them to the
 * in-memory loader with the asset bundle module initialised. Bundles that load are listed so that
 * TearDown can unload them while the module is still up. Scene loading then runs through the scene
 * fixture, frame by frame.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Modules/AssetBundle/AssetBundle.h"
#include "Modules/AssetBundle/AssetBundleInterfaceImpl.h"
#include "Modules/AssetBundle/AssetBundleManager.h"
#include "Runtime/Export/AssetBundle/AssetBundleLoadFromMemory.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Tests/Runtime/PreloadManager/SceneLoading/SceneLoadingTestSupport.h"
#include "Tools/DataTool/AssetBundle/AssetBundleArchiveWriter.h"

namespace
{
const char* const kLevelPath = "Assets/Scenes/Level1.vuruz";

// Loads as a script's AssetBundle.LoadFromMemory does: through the module's slot in the registry.
class AssetBundleScriptLoadTest : public SceneLoadingFixture
{
protected:
    void SetUp() override
    {
        SceneLoadingFixture::SetUp();
        // The build list has only the Menu scene, so Level1 can be found only through a bundle.
        UseBuildScenes({"Assets/Scenes/Menu.vuruz"});
        InitializeAssetBundleModule();
    }
    void TearDown() override
    {
        // Comes before the module's cleanup, and the base fixture goes last, in the reverse of the
        // order in SetUp.
        for (AssetBundle* bundle : m_Loaded)
            UnloadAssetBundle(*bundle, true, true);
        CleanupAssetBundleModule();
        SceneLoadingFixture::TearDown();
    }

    std::vector<uint8_t> Archive(const AssetBundleArchiveDescription& description)
    {
        const std::string path = m_Folder / (description.bundleName + ".bundle");
        uint32_t crc = 0;
        std::string error;
        EXPECT_TRUE(WriteAssetBundleArchive(path, description, crc, error)) << error;
        std::ifstream file(path, std::ios::binary);
        // The file is just a way to get the bytes; the loader sees only this vector.
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    AssetBundle* Load(const std::vector<uint8_t>& bytes, std::string* error = nullptr)
    {
        dynamic_array<uint8_t> view(kMemDynamicArray);
        // The view is given pointers into the caller's vector, so that vector must stay alive and
        // unchanged during the call. The casts are there only because the view takes pointers to
        // writable bytes.
        view.assign_external(const_cast<uint8_t*>(bytes.data()), const_cast<uint8_t*>(bytes.data()) + bytes.size());
        core::string text;
        Object* loaded = AssetBundleLoadFromMemory(view, 0, &text);
        // Copied on success as well, so a caller's old text never remains.
        if (error != nullptr)
            *error = text.c_str();
        // A null result stays null through the cast, so a refused load is returned as null and
        // never listed for unloading.
        AssetBundle* bundle = dynamic_cast<AssetBundle*>(loaded);
        if (bundle != nullptr)
            m_Loaded.push_back(bundle);
        return bundle;
    }

    std::vector<AssetBundle*> m_Loaded;
};

AssetBundleArchiveDescription SceneBundle()
{
    AssetBundleArchiveDescription description;
    description.cab = "abc";
    description.bundleName = "levels";
    description.compression = kCompressionLz4;
    AssetBundleArchiveDescription::Scene scene;
    scene.path = kLevelPath;
    // Two objects, so the test can check their order as well as their presence.
    scene.gameObjects = {"Hero", "Enemy"};
    description.scenes.push_back(scene);
    return description;
}
} // namespace

TEST_F(AssetBundleScriptLoadTest, ASceneOfALoadedBundleLoadsByItsShortNameWithItsObjects)
{
    AssetBundle* bundle = Load(Archive(SceneBundle()));
    ASSERT_NE(nullptr, bundle);
    EXPECT_TRUE(bundle->m_IsStreamedSceneAssetBundle);

    const LoadSceneParameters parameters = {LoadSceneOperation::kAdditive, 0, false};
    // Asks by file name alone, without folder or extension, so the name has to be resolved through
    // the loaded bundle's scene path.
    LoadSceneOperation* operation = Scenes().LoadSceneByBuildIndex("Level1", -1, parameters);
    ASSERT_NE(nullptr, operation);
    EXPECT_TRUE(RunFramesUntil([operation] { return operation->IsDone(); }));
    // Released only after the wait, since the condition above reads the operation on each frame.
    operation->Release();
    RuntimeScene* level = nullptr;
    // The scene is searched by its full path, although it was requested by its short name. This
    // shows that the loaded scene carries the path stored in the bundle.
    for (size_t i = 0; i < Scenes().GetSceneCount(); ++i)
        if (Scenes().GetSceneAt(i)->GetPath() == kLevelPath)
            level = Scenes().GetSceneAt(i);
    ASSERT_NE(nullptr, level) << ConsoleText();
    EXPECT_EQ((std::vector<std::string>{"Hero", "Enemy"}), RootNames(*level));
}

TEST_F(AssetBundleScriptLoadTest, ASecondLoadOfTheSameFilesIsRefusedAndTheFirstStaysUsable)
{
    AssetBundleArchiveDescription description;
    description.cab = "twice";
    description.bundleName = "twice";
    description.assets = {{"assets/a.txt", "a", "first", {}, true}};
    const std::vector<uint8_t> bytes = Archive(description);
    AssetBundle* first = Load(bytes);
    ASSERT_NE(nullptr, first);
    std::string error;
    // The first bundle still holds these files, so the same bytes must be refused. The text
    // returned to the caller must also appear in the console, as checked below.
    EXPECT_EQ(nullptr, Load(bytes, &error));
    EXPECT_EQ("The AssetBundle 'Memory' can't be loaded because another AssetBundle with the same files is already "
              "loaded.",
              error);
    EXPECT_NE(std::string::npos, ConsoleText().find(error));
    const AssetBundle::Range found = first->FindContainerEntries("assets/a.txt");
    ASSERT_NE(found.first, found.second);
    // Finding the entry is not enough: the asset itself must still load, so the refused attempt
    // must not have taken the first bundle's files away.
    EXPECT_NE(nullptr, found.first->second.asset.Dereference());

    // Unloading gives the files up: the same bytes then load again.
    m_Loaded.clear();
    // The list had to be emptied first, or TearDown would unload this bundle a second time.
    UnloadAssetBundle(*first, true, true);
    EXPECT_NE(nullptr, Load(bytes));
}

TEST_F(AssetBundleScriptLoadTest, AnArchiveWithoutABundleObjectFailsTheRuntimeCheck)
{
    AssetBundleArchiveDescription description;
    description.cab = "plain";
    description.bundleName = "plain";
    // The archive and its asset are written as usual, but there is no bundle object to return. The
    // loader reports this with its compatibility message, so that text does not always point to an
    // old version.
    description.bundleObject = false;
    description.assets = {{"assets/a.txt", "a", "text", {}, true}};
    std::string error;
    EXPECT_EQ(nullptr, Load(Archive(description), &error));
    EXPECT_EQ("The AssetBundle 'Memory' could not be loaded because it is not compatible with this newer version of "
              "the Vuruz runtime. Rebuild the AssetBundle to fix this error.",
              error);
}
