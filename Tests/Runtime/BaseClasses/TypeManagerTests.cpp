/*
 * Checks how the type registry numbers, finds and relates class records. The fixture tests load
 * the whole native class tree and compare it with fixed counts, so adding or removing a class
 * shifts the expected numbers. The plain tests restart the object unit and work on a few static
 * records of their own. Where indices are checked, registration comes first and InitializeAllTypes
 * then derives the runtime indices and descendant counts from the finished tree. The registry is
 * one shared object, so a test starts from a restart and ends with a cleanup.
 */
#include "Runtime/BaseClasses/TypeManager.h"
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeAttributeRegistration.h"
#include "Tests/Runtime/BaseClasses/ObjectTestClasses.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
class NativeTypesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A restart alone leaves just Object registered, as ObjectAloneGetsIndexZeroAndCountOne
        // shows. Numbering has to wait until the native classes are in, because an index depends
        // on the complete tree.
        RestartObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
    }
    void TearDown() override { CleanupObjectUnit(); }
};

// A bare record registered straight into the registry, for tree-shape tests.
void RegisterRecord(Vuruz::Type& record, const char* name, PersistentTypeID id, const Vuruz::Type* base,
                    TypeCallbackFunction init = nullptr, TypeCallbackFunction postInit = nullptr,
                    TypeCallbackFunction cleanup = nullptr)
{
    // Starts zeroed, so the fields not set below, such as the factory and the size, stay null or
    // 0.
    TypeRegistrationDesc desc = {};
    desc.init.base = base;
    desc.init.className = name;
    desc.init.classNamespace = "";
    desc.init.module = "Tests";
    desc.init.persistentTypeID = id;
    // The real index is given out later, by InitializeAllTypes.
    desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
    // Look-ups hand back this same address, so the callers keep their records in static storage.
    desc.type = &record;
    desc.initCallback = init;
    desc.postInitCallback = postInit;
    desc.cleanupCallback = cleanup;
    TypeManager::Get().RegisterType(desc);
}

// The callbacks are lambdas without captures, so they can reach the trace only as a global. The
// test clears it before use.
std::string s_CallbackTrace;
} // namespace

TEST_F(NativeTypesTest, ClassTreeGetsPreOrderIndicesWithChildrenSortedByName)
{
    struct Case
    {
        const Vuruz::Type* type;
        RuntimeTypeIndex index;
        // Counts the type itself, so a class without children has 1.
        uint32_t descendants;
    };
    // A type and its descendants fill one unbroken range that starts at its own index. Component
    // at 2 with 37 covers 2 to 38, so its next sibling, GameObject, gets 39. EditorExtension
    // covers 1 to 71, GameManager follows at 72, and 72 + 21 = 93 gives the count of Object.
    const Case cases[] = {
        {&TypeRecords::Object, 0, 93},       {&TypeRecords::EditorExtension, 1, 71}, {&TypeRecords::Component, 2, 37},
        {&TypeRecords::Behaviour, 3, 21},    {&TypeRecords::MonoBehaviour, 22, 1},   {&TypeRecords::Renderer, 27, 8},
        {&TypeRecords::Transform, 37, 2},    {&TypeRecords::RectTransform, 38, 1},   {&TypeRecords::GameObject, 39, 1},
        {&TypeRecords::NamedObject, 40, 32}, {&TypeRecords::GameManager, 72, 21},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type->GetName());
        EXPECT_EQ(c.index, c.type->GetRuntimeTypeIndex());
        EXPECT_EQ(c.descendants, c.type->GetDescendantCount());
        // The reverse look-up must lead back to the same record, not to one with an equal name.
        EXPECT_EQ(c.type, Vuruz::Type::GetTypeByRuntimeTypeIndex(c.index));
    }
    EXPECT_STREQ("Vuruz", TypeRecords::Component.GetNamespace());
    EXPECT_STREQ("Component", TypeRecords::Component.GetName());
}

TEST_F(NativeTypesTest, PseudoTypesFollowAsRootsOfTheirOwn)
{
    // A set drops duplicates, so its size also proves that no two pseudo types share an index.
    std::set<RuntimeTypeIndex> indices;
// The included list expands this macro once per entry, so the macro must be defined before the
// include and removed after it.
#define PSEUDO_TYPE(name, id)                                                                                          \
    EXPECT_EQ(nullptr, TypeRecords::PseudoType_##name.GetBaseClass());                                                 \
    EXPECT_EQ(1u, TypeRecords::PseudoType_##name.GetDescendantCount());                                                \
    indices.insert(TypeRecords::PseudoType_##name.GetRuntimeTypeIndex());
#include "Runtime/BaseClasses/PseudoTypeList.inc"
#undef PSEUDO_TYPE
    ASSERT_EQ(12u, indices.size());
    // The tree under Object takes 0 to 92. Twelve distinct indices with 93 as the lowest and 104
    // as the highest leave no gap, and 93 + 12 gives the total of 105.
    EXPECT_EQ(93u, *indices.begin());
    EXPECT_EQ(104u, *indices.rbegin());
    EXPECT_EQ(105u, TypeManager::Get().GetRuntimeTypeCount());
}

TEST_F(NativeTypesTest, LookUpsByPersistentIDAndName)
{
    const Vuruz::Type* mono = Vuruz::Type::FindTypeByPersistentTypeID(114);
    ASSERT_NE(nullptr, mono);
    EXPECT_STREQ("MonoBehaviour", mono->GetName());
    EXPECT_STREQ("Core", mono->GetModule());

    const Vuruz::Type* monoObject = Vuruz::Type::FindTypeByPersistentTypeID(100003);
    ASSERT_NE(nullptr, monoObject);
    EXPECT_STREQ("MonoObject", monoObject->GetName());
    // A record can be registered without belonging to a named module; it then reports this text
    // rather than null.
    EXPECT_STREQ("undefined", monoObject->GetModule());

    const Vuruz::Type* atlas = Vuruz::Type::FindTypeByName("SpriteAtlas");
    ASSERT_NE(nullptr, atlas);
    EXPECT_EQ(687078895, atlas->GetPersistentTypeID());
    EXPECT_STREQ("Audio", Vuruz::Type::FindTypeByName("AudioMixer")->GetModule());

    // The flag makes the comparison ignore case. An unknown name or ID gives null, not a
    // placeholder record.
    EXPECT_EQ(&TypeRecords::GameObject, Vuruz::Type::FindTypeByName("gameobject", true));
    EXPECT_EQ(nullptr, Vuruz::Type::FindTypeByName("gameobject", false));
    EXPECT_EQ(nullptr, Vuruz::Type::FindTypeByName("NoSuchClass", true));
    EXPECT_EQ(nullptr, Vuruz::Type::FindTypeByPersistentTypeID(12345));
}

TEST_F(NativeTypesTest, IsDerivedFromIsOneRangeTest)
{
    // The index of the type minus that of the base must be below the base's descendant count. A
    // type against itself gives 0 and passes. RectTransform against Component gives 38 - 2 = 36,
    // below 37, and passes; GameObject gives 39 - 2 = 37 and fails.
    EXPECT_TRUE(TypeRecords::Transform.IsDerivedFrom(&TypeRecords::Transform));
    EXPECT_TRUE(TypeRecords::RectTransform.IsDerivedFrom(&TypeRecords::Component));
    EXPECT_TRUE(TypeRecords::HingeJoint2D.IsDerivedFrom(&TypeRecords::Behaviour));
    EXPECT_FALSE(TypeRecords::GameObject.IsDerivedFrom(&TypeRecords::Component));
    // Index below the base's: the unsigned subtraction wraps and the test fails.
    EXPECT_FALSE(TypeRecords::Component.IsDerivedFrom(&TypeRecords::Transform));
    // Pseudo types start at 93, just past the range of Object, so even the root is no base of
    // theirs.
    EXPECT_FALSE(TypeRecords::PseudoType_int.IsDerivedFrom(&TypeRecords::Object));
}

TEST_F(NativeTypesTest, FindAllDerivedTypesCanLeaveOutAbstractTypes)
{
    dynamic_array<const Vuruz::Type*> all;
    // The result includes the base itself and puts it first, in line with its having the lowest
    // index of the range.
    Vuruz::Type::FindAllDerivedTypes(&TypeRecords::Renderer, all, false);
    ASSERT_EQ(8u, all.size());
    EXPECT_EQ(&TypeRecords::Renderer, all[0]);

    dynamic_array<const Vuruz::Type*> concrete;
    // Renderer is the one abstract type among the eight, so leaving out abstract types drops
    // exactly the base.
    Vuruz::Type::FindAllDerivedTypes(&TypeRecords::Renderer, concrete, true);
    EXPECT_EQ(7u, concrete.size());
    for (size_t i = 0; i < concrete.size(); ++i)
    {
        EXPECT_NE(&TypeRecords::Renderer, concrete[i]);
        EXPECT_TRUE(concrete[i]->IsDerivedFrom(&TypeRecords::Renderer));
    }
}

TEST_F(NativeTypesTest, OnlyMonoBehaviourCarriesTheScriptLayoutAttribute)
{
    static TypeAttributeRegistration scriptLayout(&kScriptDefinedLayoutAttribute);
    // The kind must exist before the types are numbered.
    RestartObjectUnit();
    // SetUp has already numbered the types without this attribute kind, so the whole sequence of
    // restart, registration and numbering runs again.
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    // The loop covers the pseudo types as well, so the attribute is shown to be absent from
    // everything but the one class.
    for (RuntimeTypeIndex i = 0; i < TypeManager::Get().GetRuntimeTypeCount(); ++i)
        EXPECT_EQ(i == TypeRecords::MonoBehaviour.GetRuntimeTypeIndex(), scriptLayout.HasAttribute(i)) << i;
}

TEST_F(NativeTypesTest, AbstractClassesProduceNothingAndAbsentClassesHaveNoFactory)
{
    // An abstract class still has a factory that can be called; it is the call that returns null.
    ASSERT_NE(nullptr, TypeRecords::Behaviour.GetFactory());
    EXPECT_EQ(nullptr, TypeRecords::Behaviour.GetFactory()(kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(nullptr, Produce(&TypeRecords::Object, &TypeRecords::Camera, 0, kMemBaseObject, kCreateObjectDefault));
    // The 93 types under Object include Object itself, which a restart already registers, so 92
    // are left for the native class list.
    EXPECT_EQ(92, GetNativeClassCount());
}

TEST(TypeManager, ObjectAloneGetsIndexZeroAndCountOne)
{
    // Neither native classes nor pseudo types appear after a restart alone, which is why the small
    // trees below can expect indices counted from 1.
    RestartObjectUnit();
    TypeManager::Get().InitializeAllTypes();
    EXPECT_EQ(0u, TypeRecords::Object.GetRuntimeTypeIndex());
    EXPECT_EQ(1u, TypeRecords::Object.GetDescendantCount());
    EXPECT_EQ(1u, TypeManager::Get().GetRuntimeTypeCount());
    CleanupObjectUnit();
}

TEST(TypeManager, SiblingRangesFollowNameOrderWhateverTheRegistrationOrder)
{
    static Vuruz::Type zeta, alpha, mid, alphaChild;
    RestartObjectUnit();
    // The child goes in before its base. That works because registration needs just the address of
    // the base, and the tree is put together when the types are initialised.
    RegisterRecord(alphaChild, "AlphaChild", 910004, &alpha);
    RegisterRecord(zeta, "Zeta", 910001, &TypeRecords::Object);
    RegisterRecord(mid, "Mid", 910003, &TypeRecords::Object);
    RegisterRecord(alpha, "Alpha", 910002, &TypeRecords::Object);
    TypeManager::Get().InitializeAllTypes();
    // Alpha takes 1 and its child 2, which pushes Mid to 3 and Zeta to 4. Children come before the
    // next sibling, and with Object itself the count is 5.
    EXPECT_EQ(1u, alpha.GetRuntimeTypeIndex());
    EXPECT_EQ(2u, alpha.GetDescendantCount());
    EXPECT_EQ(2u, alphaChild.GetRuntimeTypeIndex());
    EXPECT_EQ(3u, mid.GetRuntimeTypeIndex());
    EXPECT_EQ(4u, zeta.GetRuntimeTypeIndex());
    EXPECT_EQ(5u, TypeRecords::Object.GetDescendantCount());
    CleanupObjectUnit();
}

TEST(TypeManager, DuplicatePersistentIDIsReportedAndTheLaterClassWins)
{
    static Vuruz::Type first, second;
    RestartObjectUnit();
    RegisterRecord(first, "First", 920000, &TypeRecords::Object);
    // Recording starts after the first registration, so the single entry must come from the clash.
    TestLogRecorder log;
    RegisterRecord(second, "Second", 920000, &TypeRecords::Object);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("ClassID 920000 (Second) conflicts with that of another class (First). Please resolve the conflict.",
              log.Entries()[0].message);
    // The mode is a set of bits, so the error bit is tested by itself and other bits may be set
    // too.
    EXPECT_NE(0, log.Entries()[0].mode & kLogModeError);
    // The clash is reported but not refused: the ID now leads to the newer record.
    EXPECT_EQ(&second, Vuruz::Type::FindTypeByPersistentTypeID(920000));
    CleanupObjectUnit();
}

TEST(TypeManager, ClassCallbacksRunInPersistentIDOrder)
{
    static Vuruz::Type high, low, none;
    RestartObjectUnit();
    s_CallbackTrace.clear();
    // The higher ID is registered first, so a run in registration order would give a different
    // trace.
    RegisterRecord(
        high, "High", 930020, &TypeRecords::Object, [] { s_CallbackTrace += "initHigh "; },
        [] { s_CallbackTrace += "postHigh "; }, [] { s_CallbackTrace += "cleanHigh "; });
    // Has no callbacks at all and sits between the other two IDs, so the calls must step over it.
    RegisterRecord(none, "None", 930015, &TypeRecords::Object);
    RegisterRecord(
        low, "Low", 930010, &TypeRecords::Object, [] { s_CallbackTrace += "initLow "; }, nullptr,
        [] { s_CallbackTrace += "cleanLow "; });
    // The types are not initialised here, since the callbacks do not depend on runtime indices.
    TypeManager& manager = TypeManager::Get();
    manager.CallInitializeClass();
    manager.CallPostInitializeClass();
    manager.CallCleanupClass();
    // Initialisation goes up through the IDs, 930010 before 930020, and cleanup goes back down.
    // The null post-initialisation callback of Low is skipped.
    EXPECT_EQ("initLow initHigh postHigh cleanHigh cleanLow ", s_CallbackTrace);
    CleanupObjectUnit();
}

TEST(TypeManager, PlaceholderRecordsAreMadeOnceAndSharedBetweenThreads)
{
    RestartObjectUnit();
    TypeManager& manager = TypeManager::Get();
    const Vuruz::Type* results[8] = {};
    std::vector<std::thread> threads;
    // Each thread writes a slot of its own, so the array needs no lock. The loop counter is
    // captured by value because it changes while the threads start.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] { results[t] = manager.FindTypeByPersistentTypeIDLocked(777777); });
    // The slots may be read only once the threads have been joined.
    for (std::thread& t : threads)
        t.join();
    // Checked for null first, since eight equal null pointers would pass the comparison below.
    ASSERT_NE(nullptr, results[0]);
    for (const Vuruz::Type* r : results)
        EXPECT_EQ(results[0], r);
    EXPECT_STREQ("[UNREGISTERED]", results[0]->GetName());
    EXPECT_STREQ("undefined", results[0]->GetModule());
    EXPECT_EQ(777777, results[0]->GetPersistentTypeID());
    EXPECT_EQ(-1, results[0]->GetSize());
    EXPECT_EQ(nullptr, results[0]->GetFactory());
    // A placeholder stays outside the numbered tree, so it has no place in the index ranges.
    EXPECT_FALSE(results[0]->HasValidRuntimeTypeIndex());
    // Registered look-ups never see placeholders.
    EXPECT_EQ(nullptr, manager.FindTypeByPersistentTypeID(777777));
    CleanupObjectUnit();
}
