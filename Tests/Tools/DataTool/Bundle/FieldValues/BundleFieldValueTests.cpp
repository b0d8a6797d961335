/*
 * Runs JSON field descriptions through the bundle's description reader and field writer, then
 * checks what lands in a scripted object. The fixture wraps a test's JSON in a one-component
 * description, parses it into name and value pairs, and writes each pair into the one target
 * object that SetUp makes. The tests then read the results straight from the native structs, so
 * the struct members and the fields registered for them must describe the same data. A value the
 * writer refuses comes back as the exception's message, which the failure tests search for the
 * path of the bad value.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tools/DataTool/Bundle/BundleDescription.h"
#include "Tools/DataTool/Bundle/BundleFieldWriter.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// Used by the three class registrations and by the image list in SetUp, which have to name the
// same image.
#define VUZ_BUNDLE_FIELD_TEST_IMAGE "BundleFieldTests.dll"

// A record nested in a script: a value type with a vector of its own.
struct BundleFieldTests_Extent
{
    int32_t count;
    VuruzEngine_Vector2 size;
};
// A plain managed class a script holds by reference.
struct BundleFieldTests_Label
{
    // Label is held by pointer, so its data follows an object header; Extent has none and sits
    // inline in its owners and in array elements.
    ScriptingObject header;
    ScriptingString* text;
    BundleFieldTests_Extent extent;
};
VO2ROD_DECLARE_CLASS(BundleFieldTests_Label);
VO2ROD_MANAGED_TYPE(BundleFieldTests_Label*, "BundleFieldTests.Label", BundleFieldTests_Label);
struct BundleFieldTests_Target
{
    // The base class's data comes first, which lets Set pass a Target pointer as a plain scripting
    // object.
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Color tint;
    VuruzEngine_Vector3 offset;
    VuruzEngine_Rect area;
    BundleFieldTests_Extent extent;
    BundleFieldTests_Label* label;
    VuruzEngine_GameObject* other;
    VuruzEngine_Transform* otherTransform;
    ManagedList<BundleFieldTests_Label*>* labels;
    ScriptingArray* extents; // Extent[]
    ScriptingArray* codes; // uint[]
    ManagedList<float>* weights;
    uint8_t small;
    ScriptingArray* ids;   // long[]
    ScriptingArray* times; // double[]
};

VO2ROD_VALUETYPE_BEGIN(BundleFieldTests_Extent, VUZ_BUNDLE_FIELD_TEST_IMAGE, "BundleFieldTests", "Extent",
                       kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(count, "System.Int32", kFieldAttrPublic);
    // The strings matter beyond registration: JSON keys are matched to field names, and error
    // messages use the class name without its namespace, as in "no field of that name in Extent".
    VO2ROD_FIELD(size, "VuruzEngine.Vector2", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BundleFieldTests_Label, VUZ_BUNDLE_FIELD_TEST_IMAGE, "BundleFieldTests", "Label",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(text, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(extent, "BundleFieldTests.Extent", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BundleFieldTests_Target, VUZ_BUNDLE_FIELD_TEST_IMAGE, "BundleFieldTests", "Target",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(tint, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(offset, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(area, "VuruzEngine.Rect", kFieldAttrPublic);
    VO2ROD_FIELD(extent, "BundleFieldTests.Extent", kFieldAttrPublic);
    VO2ROD_FIELD(label, "BundleFieldTests.Label", kFieldAttrPublic);
    VO2ROD_FIELD(other, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(otherTransform, "VuruzEngine.Transform", kFieldAttrPublic);
    (void)ListRecords<BundleFieldTests_Label*>::ListClass();
    (void)ListRecords<float>::ListClass();
    // The two ListClass calls before this line are made for their effect alone, as their results
    // are dropped; they come ahead of the fields that name the same two list types by string.
    VO2ROD_FIELD(labels, "System.Collections.Generic.List`1<BundleFieldTests.Label>", kFieldAttrPublic);
    VO2ROD_FIELD(extents, "BundleFieldTests.Extent[]", kFieldAttrPublic);
    VO2ROD_FIELD(codes, "System.UInt32[]", kFieldAttrPublic);
    VO2ROD_FIELD(weights, "System.Collections.Generic.List`1<System.Single>", kFieldAttrPublic);
    VO2ROD_FIELD(small, "System.Byte", kFieldAttrPublic);
    VO2ROD_FIELD(ids, "System.Int64[]", kFieldAttrPublic);
    VO2ROD_FIELD(times, "System.Double[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

namespace
{
class BundleFieldValueTest : public ::testing::Test
{
protected:
    // The player children later tests of the program fork register the classes themselves.
    static void TearDownTestSuite()
    {
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
    }
    void SetUp() override
    {
        InstallInternalCallTable();
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        // A function-local static, so the engine classes are initialized by the first test to get
        // here and skipped by later tests in the same process.
        static const bool s_ClassesInitialized = []
        {
            FinalizeEngineMessages();
            TypeManager::Get().CallInitializeClass();
            GetMessageHandler().SetRootType(&TypeRecords::Object);
            GetMessageHandler().Initialize();
            return true;
        }();
        (void)s_ClassesInitialized;
        // Unlike the class setup above, the manager is made anew for each test and destroyed in
        // TearDown.
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                                  VUZ_BUNDLE_FIELD_TEST_IMAGE},
                                                 {0, 2, 0}));
        m_Root = &CreateGameObject("Root", "Transform", nullptr);
        m_Child = &CreateGameObject("Child", "Transform", nullptr);
        // Puts the child at the path "Root/Child" that the lookup in Set knows, and under the
        // root, the only object TearDown destroys by name.
        m_Child->QueryComponent<Transform>()->SetParent(m_Root->QueryComponent<Transform>(), false);
        // Each test starts with its own target, but repeated Set calls within a test write to the
        // same one.
        m_Target = reinterpret_cast<BundleFieldTests_Target*>(
            scripting_object_new(VO2ROD_CLASS(BundleFieldTests_Target)));
    }
    void TearDown() override
    {
        // The objects go before the manager, the reverse of the order SetUp made them in.
        DestroyObjectChecked(m_Root, false);
        DestroyTestMonoManager();
    }
    // The described fields of a script, through the description reader; empty on a reading error.
    static std::vector<std::pair<std::string, BundleFieldValue>> Fields(const std::string& fields)
    {
        // One scene, one game object and one component are the least that carries the fields,
        // which is why the return below indexes element 0 at each level.
        const std::string text = "{\"graphicsAPIs\": [11], \"scenes\": [{\"path\": \"Assets/S.vuruz\", \"gameObjects\": [{\"name\": \"A\", "
                                 "\"components\": [{\"script\": \"BundleFieldTests.Target\", \"fields\": " +
                                 fields + "}]}]}]}";
        BundleDescription description;
        std::string error;
        // An ASSERT cannot be used in a function that returns a value, so a parse error is
        // recorded and execution goes on. Set may then return an empty string, but the test still
        // fails through this expectation.
        EXPECT_TRUE(ReadBundleDescription(text, description, error)) << error;
        if (description.scenes.empty())
            return {};
        return description.scenes[0].gameObjects[0].components[0].fields;
    }
    // Sets every described field; the first failure's message, or empty.
    std::string Set(const std::string& fields)
    {
        // Stands in for a scene: two paths resolve, and null for others makes the writer report a
        // missing game object.
        const BundleSceneLookup find = [this](const std::string& path) -> GameObject* {
            return path == "Root" ? m_Root : path == "Root/Child" ? m_Child : nullptr;
        };
        // The first refused value ends the loop, so fields before it stay written and those after
        // it are not tried.
        try
        {
            for (const auto& entry : Fields(fields))
                SetBundleFieldValue(reinterpret_cast<ScriptingObjectPtr>(m_Target),
                                    scripting_class_get_field_from_name(VO2ROD_CLASS(BundleFieldTests_Target),
                                                                        entry.first.c_str()),
                                    entry.second, find);
        }
        catch (const BundleFieldError& failure)
        {
            return failure.what();
        }
        return "";
    }

    GameObject* m_Root = nullptr;
    GameObject* m_Child = nullptr;
    BundleFieldTests_Target* m_Target = nullptr;
};

TEST_F(BundleFieldValueTest, ArraysNestedRecordsAndScenePathsFillTheirFields)
{
    ASSERT_EQ("", Set(R"({"tint": [1, 0.5, 0, 0.25], "offset": [1, 2, 3], "area": [10, 20, 300, 400],
                          "extent": {"count": 7, "size": [5, 6]},
                          "label": {"text": "Go", "extent": {"count": 2}},
                          "other": "Root/Child", "otherTransform": "Root"})"));
    // Array positions map to members in order: the second tint number is g, the fourth area number
    // is height. The fractions are exact in binary, so plain equality holds.
    EXPECT_EQ(0.5f, m_Target->tint.g);
    EXPECT_EQ(0.25f, m_Target->tint.a);
    EXPECT_EQ(3.0f, m_Target->offset.z);
    EXPECT_EQ(20.0f, m_Target->area.y);
    EXPECT_EQ(400.0f, m_Target->area.height);
    EXPECT_EQ(7, m_Target->extent.count);
    EXPECT_EQ(6.0f, m_Target->extent.size.y);
    ASSERT_NE(nullptr, m_Target->label) << "a missing record is made";
    EXPECT_EQ("Go", scripting_string_to_utf8(m_Target->label->text));
    EXPECT_EQ(2, m_Target->label->extent.count);
    // The field holds the object's managed wrapper rather than the native pointer, so the check
    // compares wrappers.
    EXPECT_EQ(GetOrCreateScriptingWrapper(m_Child), reinterpret_cast<ScriptingObjectPtr>(m_Target->other));
    EXPECT_EQ(GetOrCreateScriptingWrapper(m_Root->QueryComponent<Transform>()),
              reinterpret_cast<ScriptingObjectPtr>(m_Target->otherTransform))
        << "a component field takes the game object's component of its class";
}

TEST_F(BundleFieldValueTest, ListsAndArraysTakeTheirElementsInOrder)
{
    // Elements may leave out fields, and 90000 needs more than 16 bits while 200 needs all eight
    // of an unsigned byte.
    ASSERT_EQ("", Set(R"({"labels": [{"text": "A"}, {"text": "B", "extent": {"count": 3}}],
                          "extents": [{"count": 4}, {"size": [1, 2]}], "codes": [65, 90000],
                          "weights": [0.5, 2], "small": 200})"));
    ASSERT_NE(nullptr, m_Target->labels);
    ASSERT_EQ(2, List_get_Count(m_Target->labels));
    EXPECT_EQ("B", scripting_string_to_utf8(List_get_Item(m_Target->labels, 1)->text));
    EXPECT_EQ(3, List_get_Item(m_Target->labels, 1)->extent.count);
    ASSERT_NE(nullptr, m_Target->extents);
    ASSERT_EQ(2, scripting_array_length32(m_Target->extents));
    // Extent elements lie side by side in the array, so the address of element 0 can be indexed
    // like a C array.
    const auto* extents = static_cast<const BundleFieldTests_Extent*>(
        scripting_array_element_address(m_Target->extents, sizeof(BundleFieldTests_Extent), 0));
    EXPECT_EQ(4, extents[0].count);
    EXPECT_EQ(2.0f, extents[1].size.y);
    const auto* codes = static_cast<const uint32_t*>(scripting_array_element_address(m_Target->codes, 4, 0));
    EXPECT_EQ(65u, codes[0]);
    EXPECT_EQ(90000u, codes[1]);
    ASSERT_EQ(2, List_get_Count(m_Target->weights));
    EXPECT_EQ(0.5f, List_get_Item(m_Target->weights, 0));
    EXPECT_EQ(2.0f, List_get_Item(m_Target->weights, 1));
    EXPECT_EQ(200, m_Target->small);
    // The labels list holds two elements from the first Set, so a count of 0 shows they were
    // dropped rather than appended to.
    ASSERT_EQ("", Set(R"({"labels": []})"));
    EXPECT_EQ(0, List_get_Count(m_Target->labels)) << "a given list replaces the elements";
}

// Ids and timestamps are integers past the 24 bits of a float, and doubles hold more than a float.
TEST_F(BundleFieldValueTest, ArraysOfLongsAndDoublesKeepEveryDigit)
{
    // 16777217 is 2^24 + 1, which a float rounds to 16777216, and 9007199254740993 is 2^53 + 1,
    // which a double rounds to an even neighbour. Both survive only if ids never pass through
    // floating point.
    ASSERT_EQ("", Set(R"({"ids": [16777217, 9007199254740993, -9223372036854775807],
                          "times": [0.1, 16777217.5, 3]})"));
    ASSERT_EQ(3, scripting_array_length32(m_Target->ids));
    const auto* ids = static_cast<const int64_t*>(scripting_array_element_address(m_Target->ids, 8, 0));
    EXPECT_EQ(16777217, ids[0]);
    EXPECT_EQ(9007199254740993ll, ids[1]);
    EXPECT_EQ(-9223372036854775807ll, ids[2]);
    ASSERT_EQ(3, scripting_array_length32(m_Target->times));
    const auto* times = static_cast<const double*>(scripting_array_element_address(m_Target->times, 8, 0));
    // A detour through float would give about 0.10000000149 and fail here; the 3 below shows that
    // an integer literal suits a double field.
    EXPECT_EQ(0.1, times[0]);
    EXPECT_EQ(16777217.5, times[1]);
    EXPECT_EQ(3.0, times[2]);
    // The index in the message is zero-based, so 2.5 is reported at ids[1].
    EXPECT_NE(std::string::npos, Set(R"({"ids": [1, 2.5]})").find("fields.ids[1]: expected an integer from"));
}

TEST_F(BundleFieldValueTest, AValueThatDoesNotFitItsFieldNamesItsPath)
{
    // Expected texts are fragments found anywhere in the message. A path joins record members with
    // dots and elements with brackets, as in fields.label.extent.count and fields.labels[1].
    const struct
    {
        const char* fields;
        const char* error;
    } cases[] = {
        {R"({"tint": [1, 0, 0]})", "fields.tint: expected an array of 4 numbers"},
        {R"({"extent": {"size": [1, 2], "depth": 3}})", "fields.extent.depth: no field of that name in Extent"},
        {R"({"extent": [1, 2]})", "fields.extent: expected an object with the fields of Extent"},
        {R"({"label": {"extent": {"count": 1.5}}})", "fields.label.extent.count: expected an integer from"},
        {R"({"other": "Root/Missing"})", "fields.other: no game object at 'Root/Missing' in the scene"},
        {R"({"other": 3})", "fields.other: expected the scene path of a game object"},
        {R"({"labels": {"text": "A"}})", "fields.labels: expected an array"},
        {R"({"labels": [{"text": "A"}, 5]})", "fields.labels[1]: expected an object with the fields of Label"},
        {R"({"codes": [1, -1]})", "fields.codes[1]: expected an integer from 0 to 4294967295"},
        {R"({"small": 256})", "fields.small: expected an integer from 0 to 255"},
    };
    // A value wrongly accepted yields an empty message, in which no fragment is found, so the case
    // fails. The Set in the streamed text runs only on failure.
    for (const auto& c : cases)
        EXPECT_NE(std::string::npos, Set(c.fields).find(c.error)) << c.fields << " gave " << Set(c.fields);
}
} // namespace
