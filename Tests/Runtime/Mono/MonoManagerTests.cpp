/*
 * Checks how a MonoManager indexes its assemblies, pairs managed classes with native types,
 * announces that it has loaded, and is stored and read back. A test builds a manager from a list
 * of assembly names and a parallel list of types, then queries it directly or through the global
 * lookups that depend on the current manager. The storage test lays out the expected bytes by hand
 * with two small helpers and compares them with what the manager reads and writes.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

namespace
{
// A failed assertion in SetUp keeps the test body from running. TearDown also runs after a test
// that has already destroyed its manager, so DestroyTestMonoManager has to accept being called
// twice.
class MonoManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureScriptingTestRuntime()); }
    void TearDown() override { DestroyTestMonoManager(); }
};

// The callback is a plain function with no state of its own, so the count lives here. It outlives
// a test, which is why the test that uses it sets it to zero first.
int s_AfterLoadEvents = 0;
void CountAfterLoad()
{
    ++s_AfterLoadEvents;
}

// Appends the value with its lowest byte first, whatever the byte order of the host: 50 becomes 32
// 00 00 00 in hex. The cast to unsigned keeps the shift well defined for negative values.
void PutInt32(std::vector<uint8_t>& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// Writes the length, the characters without their terminator, then zeros up to a multiple of four.
// "Bar.dll" takes 4 + 7 bytes and one zero, 12 in all. The padding is measured from the start of
// the whole buffer, not of the text.
void PutText(std::vector<uint8_t>& bytes, const char* text)
{
    const size_t length = std::strlen(text);
    PutInt32(bytes, static_cast<int32_t>(length));
    bytes.insert(bytes.end(), text, text + length);
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}
} // namespace

TEST_F(MonoManagerTest, AssembliesAreKeyedByListedAndBareNamesAndEmptyEntriesKeepTheirIndex)
{
    MonoManager* manager = CreateTestMonoManager({"A/b/Foo.dll", "", "Bar.dll"}, {0, 0, 0});
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(manager, GetMonoManagerPtr());
    EXPECT_EQ(manager, GetManagerPtrFromContext(ManagerContext::kMonoManager));

    EXPECT_EQ(0, manager->GetAssemblyIndexOfKey("A/b/Foo.dll"));
    EXPECT_EQ(0, manager->GetAssemblyIndexOfKey("Foo"));
    EXPECT_EQ(2, manager->GetAssemblyIndexOfKey("Bar.dll"));
    EXPECT_EQ(2, manager->GetAssemblyIndexOfKey("Bar"));
    EXPECT_EQ(-1, manager->GetAssemblyIndexOfKey(""));
    // "Foo.dll" is neither the listed name "A/b/Foo.dll" nor the bare name "Foo"; the file name
    // with its extension is not a key of its own.
    EXPECT_EQ(-1, manager->GetAssemblyIndexOfKey("Foo.dll"));
    // Two opened assemblies with a listed and a bare key each give four; the empty entry adds
    // none.
    EXPECT_EQ(4u, manager->GetAssemblyKeyCount());

    ASSERT_NE(nullptr, manager->GetAssemblyImage(0));
    EXPECT_EQ(nullptr, manager->GetAssemblyImage(1));
    ASSERT_NE(nullptr, manager->GetAssemblyImage(2));
    // Index 3 is one past the end. Out of range indexes give a null image or an empty name, the
    // same answers as the empty entry at index 1.
    EXPECT_EQ(nullptr, manager->GetAssemblyImage(3));
    EXPECT_STREQ("A/b/Foo.dll", manager->GetAssemblyName(0).c_str());
    EXPECT_STREQ("", manager->GetAssemblyName(1).c_str());
    EXPECT_STREQ("", manager->GetAssemblyName(7).c_str());
    EXPECT_EQ(2, manager->GetAssemblyIndexOfImage(manager->GetAssemblyImage(2)));
    EXPECT_EQ(-1, manager->GetAssemblyIndexOfImage(scripting_get_corlib()));

    EXPECT_NE(nullptr, manager->GetScriptingClass("Foo", "MonoTests", "InNested"));
    EXPECT_NE(nullptr, manager->GetScriptingClass("Bar", "MonoTests", "InBar"));
    // Classes are looked up in their own image only.
    EXPECT_EQ(nullptr, manager->GetScriptingClass("Bar.dll", "MonoTests", "InNested"));

    // The core library's Int32 maps back to the engine type "int", and its friends likewise.
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    ASSERT_NE(nullptr, common.int32);
    EXPECT_EQ(Vuruz::Type::FindTypeByName("int"), manager->GetNativeTypeForClass(common.int32));
    EXPECT_EQ(Vuruz::Type::FindTypeByName("bool"), manager->GetNativeTypeForClass(common.boolean));
    EXPECT_EQ(Vuruz::Type::FindTypeByName("float"), manager->GetNativeTypeForClass(common.floatSingle));
    // Double has no engine type paired with it, so the lookup gives null and not a near match such
    // as float.
    EXPECT_EQ(nullptr, manager->GetNativeTypeForClass(common.floatDouble));
}

TEST_F(MonoManagerTest, BareNamesDropTheFolderAndTheLastExtensionAndTheFirstKeyWins)
{
    // "Foo.dll" comes after "A/b/Foo.dll": its bare name "Foo" keeps index 0.
    MonoManager* manager =
        CreateTestMonoManager({"A/b/Foo.dll", "dir.v2/Plain", "Foo.dll", "Missing.dll"}, {0, 0, 0, 0});
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(0, manager->GetAssemblyIndexOfKey("Foo"));
    EXPECT_EQ(2, manager->GetAssemblyIndexOfKey("Foo.dll"));
    // The only '.' lies before the last '/': the part after the '/' is the bare name whole.
    EXPECT_EQ(1, manager->GetAssemblyIndexOfKey("Plain"));
    EXPECT_EQ(1, manager->GetAssemblyIndexOfKey("dir.v2/Plain"));
    // "dir" is what cutting at the last '.' of the whole path would leave.
    EXPECT_EQ(-1, manager->GetAssemblyIndexOfKey("dir"));
    // An assembly that cannot be opened has no image and no keys.
    EXPECT_EQ(nullptr, manager->GetAssemblyImage(3));
    EXPECT_EQ(-1, manager->GetAssemblyIndexOfKey("Missing.dll"));
    EXPECT_EQ(-1, manager->GetAssemblyIndexOfKey("Missing"));
    // The full key "Foo.dll" selects index 2, whose image has InFoo; InNested belongs to the image
    // at index 0.
    EXPECT_EQ(nullptr, manager->GetScriptingClass("Foo.dll", "MonoTests", "InNested"));
    EXPECT_NE(nullptr, manager->GetScriptingClass("Foo.dll", "MonoTests", "InFoo"));
}

TEST_F(MonoManagerTest, NativeTypesGetTheirOwnClassOrTheNearestBasesAndOnlyExactMatchesArePaired)
{
    MonoManager* manager = CreateDefaultTestMonoManager();
    ASSERT_NE(nullptr, manager);
    ScriptingClassPtr object = VO2ROD_CLASS(VuruzEngine_Object);
    ScriptingClassPtr behaviour = VO2ROD_CLASS(VuruzEngine_Behaviour);
    ScriptingClassPtr monoBehaviour = VO2ROD_CLASS(VuruzEngine_MonoBehaviour);
    // Each row gives a native type and the class expected for it. Types without a class of their
    // own climb their native bases, so TimeManager ends at Object.
    const struct
    {
        const Vuruz::Type* type;
        ScriptingClassPtr klass;
    } cases[] = {
        {&TypeRecords::Object, object},
        {&TypeRecords::MonoBehaviour, monoBehaviour},
        {&TypeRecords::Behaviour, behaviour},
        {&TypeRecords::Component, VO2ROD_CLASS(VuruzEngine_Component)},
        // No managed AudioSource here: the nearest native base that has a class.
        {&TypeRecords::AudioSource, behaviour},
        {&TypeRecords::GameObject, VO2ROD_CLASS(VuruzEngine_GameObject)},
        // Transform, RectTransform and Camera have classes of their own.
        {&TypeRecords::RectTransform, VO2ROD_CLASS(VuruzEngine_RectTransform)},
        {&TypeRecords::Camera, VO2ROD_CLASS(VuruzEngine_Camera)},
        {&TypeRecords::TimeManager, object},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.klass, manager->GetScriptingClassForNativeType(c.type)) << c.type->GetName();

    // The way back is exact: AudioSource borrows the Behaviour class above, yet that class still
    // maps to Behaviour alone.
    EXPECT_EQ(&TypeRecords::Behaviour, manager->GetNativeTypeForClass(behaviour));
    EXPECT_EQ(&TypeRecords::MonoBehaviour, manager->GetNativeTypeForClass(monoBehaviour));
    EXPECT_EQ(&TypeRecords::Object, manager->GetNativeTypeForClass(object));
    // A managed class that no native type is paired with gives null, even though its managed base
    // Object has a pair.
    EXPECT_EQ(nullptr, manager->GetNativeTypeForClass(VO2ROD_CLASS(VuruzEngine_ScriptableObject)));
    EXPECT_EQ(nullptr, manager->GetScriptingClassForNativeType(&TypeRecords::PseudoType_int));

    ScriptingObjectPtr made = manager->NewObjectOfClass(monoBehaviour);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(monoBehaviour, scripting_object_get_class(made));
    EXPECT_EQ(nullptr, manager->NewObjectOfClass(nullptr));
}

TEST_F(MonoManagerTest, AfterLoadRaisesTheScriptingManagerEventAndDestructionEmptiesTheSlot)
{
    s_AfterLoadEvents = 0;
    // Registered before the manager is created, because the event is raised during creation.
    GetGlobalCallbacks().afterScriptingManagerLoaded.Register(&CountAfterLoad);
    ASSERT_NE(nullptr, CreateDefaultTestMonoManager());
    GetGlobalCallbacks().afterScriptingManagerLoaded.Unregister(&CountAfterLoad);
    EXPECT_EQ(1, s_AfterLoadEvents);
    EXPECT_NE(nullptr, GetScriptingClassByName("VuruzEngine.dll", "VuruzEngine", "MonoBehaviour"));
    DestroyTestMonoManager();
    EXPECT_EQ(nullptr, GetMonoManagerPtr());
    EXPECT_EQ(nullptr, GetScriptingClassByName("VuruzEngine.dll", "VuruzEngine", "MonoBehaviour"));
}

TEST_F(MonoManagerTest, StoredFormIsTheScriptSetTheNamesAndTheTypes)
{
    // Stays in scope for the whole test. Path id 50 is expected to read as instance id 5 and to be
    // written back as 50.
    InstanceIDReferenceHooks references;
    std::vector<uint8_t> bytes;
    // Layout: script count and references, name count and names, type count and types. This comes
    // to 16 + 36 + 12 = 64 bytes.
    PutInt32(bytes, 1);
    PutInt32(bytes, 0);  // file id
    PutInt32(bytes, 50); // path id, low word
    PutInt32(bytes, 0);
    PutInt32(bytes, 2);
    PutText(bytes, "VuruzEngine.dll");
    PutText(bytes, "Bar.dll");
    PutInt32(bytes, 2);
    PutInt32(bytes, 0);
    PutInt32(bytes, 2);

    MonoManager* manager = CreateTestMonoManager({}, {});
    ASSERT_NE(nullptr, manager);
    StoredBytes stored(bytes);
    // The returned size must equal the whole buffer, so a field that is skipped or read too short
    // shows up here.
    EXPECT_EQ(bytes.size(), stored.ReadBinary(*manager));
    EXPECT_EQ(std::vector<int32_t>{5},
              std::vector<int32_t>(manager->GetScriptInstanceIDs().begin(), manager->GetScriptInstanceIDs().end()));
    ASSERT_EQ(2u, manager->GetAssemblyNames().size());
    EXPECT_STREQ("VuruzEngine.dll", manager->GetAssemblyNames()[0].c_str());
    EXPECT_STREQ("Bar.dll", manager->GetAssemblyNames()[1].c_str());
    EXPECT_EQ((std::vector<int32_t>{0, 2}),
              std::vector<int32_t>(manager->GetAssemblyTypes().begin(), manager->GetAssemblyTypes().end()));

    const ObjectBody body = MakeObjectBody(*manager);
    EXPECT_EQ(bytes, body.bytes);
    // The tree is dereferenced below, so a missing one has to end the test here.
    ASSERT_NE(nullptr, body.tree);
    // The converting read of its own tree gives the same manager.
    MonoManager* copy = CreateTestMonoManager({}, {});
    StoredBytes again(body.bytes);
    again.ReadConverting(*copy, *body.tree);
    EXPECT_EQ(2u, copy->GetAssemblyNames().size());
    EXPECT_EQ(1u, copy->GetScriptInstanceIDs().size());
    EXPECT_EQ(2u, copy->GetAssemblyTypes().size());
}
