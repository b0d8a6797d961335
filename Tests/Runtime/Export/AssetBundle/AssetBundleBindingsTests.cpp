/*
 * Drives the script bindings that load asset bundles from memory and from a download, with
 * ArchiveBundleLoader registered as the asset-bundle module. The fixture registers the loader in
 * SetUp and withdraws it in TearDown, and the tests read its counters and bundle list next to the
 * wrapper a binding returns. Bundle bytes come from an archive written to a temporary folder,
 * which some tests damage or cut short to reach the failure paths. A download is played by hand in
 * a fixed order: create, start, two pieces of data, complete.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Modules/VuruzWebRequestAssetBundle/Public/DownloadHandlerAssetBundle.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Runtime/Export/AssetBundle/ArchiveBundleLoader.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheTestSupport.h"

namespace
{
ScriptingArrayPtr ManagedBytes(const std::vector<uint8_t>& bytes)
{
    ScriptingArrayPtr array = scripting_array_new(scripting_class_from_full_name("System.Byte"), 1, bytes.size());
    // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
    // The result is then a real array of length 0, a different input from a null array.
    if (!bytes.empty())
        std::memcpy(ScriptingArrayElementPtr(array, 0, 1), bytes.data(), bytes.size());
    return array;
}

std::string NameOf(ScriptingObjectPtr wrapper)
{
    // The cast is unchecked, so pass only wrappers of named objects. A wrapper without a native
    // object yields the text "null".
    const NamedObject* bundle = static_cast<const NamedObject*>(GetCachedPtrFromScriptingWrapper(wrapper));
    return bundle != nullptr ? bundle->GetName() : "null";
}

class AssetBundleBindingsTest : public ValueBindingsTest
{
protected:
    void SetUp() override
    {
        ValueBindingsTest::SetUp();
        // TearDown leaves the file system in place, so it is created only when there is none yet.
        if (GetFileSystemPointer() == nullptr)
            CreateFileSystem(kMemFile);
        // Bundles get wrappers of the stand-in's managed class; the manager's start-up notes stay quiet.
        TestLogRecorder quiet;
        ASSERT_NE(nullptr, CreateDefaultTestMonoManager());
        SetIAssetBundle(&m_Loader);
    }
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture and must not outlive it. The
        // bundles go next, while the Mono manager that served their wrappers still exists.
        SetIAssetBundle(nullptr);
        m_Loader.DestroyBundles();
        DestroyTestMonoManager();
    }
    std::vector<uint8_t> Bundle(const char* serializedFileName)
    {
        return WriteOneBlockBundle(m_Folder / "one.bundle", serializedFileName, 3000);
    }
    // A handler made through its binding, whose download has finished with these bytes.
    DownloadHandlerAssetBundle* Downloaded(const std::vector<uint8_t>& bytes)
    {
        const Hash128 hash(1, 2);
        ScriptingObjectPtr self = reinterpret_cast<ScriptingObjectPtr>(CreateScriptingString(core::string("self")));
        DownloadHandlerAssetBundle* handler = reinterpret_cast<DownloadHandlerAssetBundle*>(
            InternalCalls::Networking_DownloadHandlerAssetBundle_CreateCached_Injected(
                self, CreateScriptingString(core::string("http://host/a.bundle")), nullptr, const_cast<Hash128*>(&hash),
                77));
        // The two pieces cover the content exactly: 8 bytes split into 4 and 4, and an odd size
        // puts its extra byte in the second piece. The caller has to release the returned handler.
        handler->OnStart();
        handler->ReceiveData(bytes.data(), bytes.size() / 2);
        handler->ReceiveData(bytes.data() + bytes.size() / 2, bytes.size() - bytes.size() / 2);
        handler->CompleteContent();
        return handler;
    }

    ArchiveBundleLoader m_Loader;
    // Must stay declared before m_Library, whose initializer reads this folder's path.
    TemporaryFolder m_Folder;
    // Downloads stage in a bundle cache of the test's own.
    FakeLibraryFolder m_Library{m_Folder.Path()};
};

TEST_F(AssetBundleBindingsTest, NoBytesGiveNullWithoutALoad)
{
    // Empty and null arrays are both turned away before the module is asked, which the operation
    // count of 0 confirms.
    EXPECT_EQ(nullptr, InternalCalls::AssetBundle_LoadFromMemory_Internal(ManagedBytes({}), 0));
    EXPECT_EQ(nullptr, InternalCalls::AssetBundle_LoadFromMemory_Internal(nullptr, 0));
    EXPECT_EQ(0, m_Loader.operationsMade);
}

TEST_F(AssetBundleBindingsTest, AOneBlockBundleLoadsAndNamesItsSerializedFile)
{
    ScriptingObjectPtr bundle =
        InternalCalls::AssetBundle_LoadFromMemory_Internal(ManagedBytes(Bundle("CAB-0a1b2c")), 1234);
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ("CAB-0a1b2c", NameOf(bundle));
    EXPECT_EQ(1234u, m_Loader.lastCRC);
    EXPECT_EQ(1, m_Loader.operationsMade);
}

TEST_F(AssetBundleBindingsTest, ACorruptBufferGivesNull)
{
    std::vector<uint8_t> corrupt = Bundle("CAB-x");
    // Inverting the first byte spoils the start of the archive. Unlike empty input, this is
    // noticed only once the load is under way, so one operation is counted but no bundle is left
    // behind.
    corrupt[0] ^= 0xFF;
    TestLogRecorder log;
    EXPECT_EQ(nullptr, InternalCalls::AssetBundle_LoadFromMemory_Internal(ManagedBytes(corrupt), 0));
    EXPECT_EQ(1, m_Loader.operationsMade);
    EXPECT_TRUE(m_Loader.bundles.empty());
}

TEST_F(AssetBundleBindingsTest, WithoutTheModuleNothingLoads)
{
    SetIAssetBundle(nullptr);
    EXPECT_EQ(nullptr, InternalCalls::AssetBundle_LoadFromMemory_Internal(ManagedBytes(Bundle("CAB-x")), 0));
}

TEST_F(AssetBundleBindingsTest, TheBindingMakesAWebRequestDownloadHandlerOfTheManagedObject)
{
    const Hash128 hash(1, 2);
    ScriptingObjectPtr self = reinterpret_cast<ScriptingObjectPtr>(CreateScriptingString(core::string("self")));
    // The returned address is that of the derived handler, so it is cast to that type first and
    // then converted to the base. Casting straight to the base would be wrong if the base did not
    // sit at offset 0.
    DownloadHandler* handler = reinterpret_cast<DownloadHandlerAssetBundle*>(
        InternalCalls::Networking_DownloadHandlerAssetBundle_CreateCached_Injected(
            self, CreateScriptingString(core::string("http://host/a.bundle")), nullptr, const_cast<Hash128*>(&hash), 77));
    EXPECT_EQ(self, handler->GetManagedObject());
    EXPECT_EQ(nullptr, handler->GetData());
    EXPECT_EQ(0.0f, handler->GetProgress());
    NativePointerWrapper wrapper(handler);
    // The managed release goes through the web module's handler base.
    InternalCalls::Networking_DownloadHandler_Release(wrapper.Get());
}

TEST_F(AssetBundleBindingsTest, AFailedDownloadPostsItsErrorOnceThenAnswersNullSilently)
{
    std::vector<uint8_t> corrupt = Bundle("CAB-bad");
    // Eight bytes are too few for an archive. The download itself fails, so the loader is never
    // asked for an operation.
    corrupt.resize(8);
    TestLogRecorder log;
    DownloadHandlerAssetBundle* handler = Downloaded(corrupt);
    NativePointerWrapper self(handler);
    EXPECT_EQ(nullptr, InternalCalls::Networking_DownloadHandlerAssetBundle_get_assetBundle(self.Get()));
    // The log is compared as a whole list further down, so an error posted again by this second
    // call would fail the test.
    EXPECT_EQ(nullptr, InternalCalls::Networking_DownloadHandlerAssetBundle_get_assetBundle(self.Get()));
    EXPECT_EQ((std::vector<std::string>{"Error while downloading Asset Bundle: Failed to decompress data for the "
                                        "AssetBundle 'http://host/a.bundle'."}),
              log.Messages());
    EXPECT_EQ(DownloadHandlerAssetBundle::kStateFailed, handler->GetState());
    EXPECT_EQ(0, m_Loader.operationsMade);
    handler->Release();
}

TEST_F(AssetBundleBindingsTest, BeforeTheDownloadEndsThereIsNoBundleAndNoLoad)
{
    const Hash128 hash;
    // A null managed object, null strings and a default hash are enough to create a handler.
    // OnStart is not called, so the download has not ended when the bundle is asked for.
    DownloadHandlerAssetBundle* handler = reinterpret_cast<DownloadHandlerAssetBundle*>(
        InternalCalls::Networking_DownloadHandlerAssetBundle_CreateCached_Injected(nullptr, nullptr, nullptr,
                                                                                   const_cast<Hash128*>(&hash), 0));
    NativePointerWrapper self(handler);
    EXPECT_EQ(nullptr, InternalCalls::Networking_DownloadHandlerAssetBundle_get_assetBundle(self.Get()));
    EXPECT_EQ(0, m_Loader.operationsMade);
    handler->Release();

    // A wrapper around a null pointer looks like a managed handler that was already released.
    // Asking it for the bundle raises an exception instead of returning null.
    NativePointerWrapper released(nullptr);
    const RaisedException raised =
        RaisedBy([&] { InternalCalls::Networking_DownloadHandlerAssetBundle_get_assetBundle(released.Get()); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("_vuruz_self", raised.parameter);
}
} // namespace
