/*
 * Checks how native code finds managed classes and methods by assembly, namespace and name. The
 * fixture lists five assemblies whose order and type values matter, because the first one may pass
 * a failed search on to others that are marked. Lookups run either through the free functions,
 * which use the current manager, or directly on m_Manager. The plain forms return null in silence,
 * while the Require forms also post an error, so several tests keep a CapturedLogRecords open. Two
 * tests destroy the manager themselves, one to create the default one and one to see lookups
 * without any.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Platform/VO2ROD/CorlibList.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
class ScriptingLookup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        // The facade first, so its fall-back search reaches the marked assemblies.
        m_Manager = CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_SCRIPTING_TEST_IMAGE,
                                           VUZ_MARKED_TEST_IMAGE, VUZ_UNMARKED_TEST_IMAGE},
                                          {0, 2, 0, 4, 0});
        // A fatal assert, since the tests call through this pointer without checking it again.
        ASSERT_NE(nullptr, m_Manager);
    }
    void TearDown() override { DestroyTestMonoManager(); }

    // Not owned: the manager is destroyed through DestroyTestMonoManager, and after that call the
    // pointer must not be used.
    MonoManager* m_Manager = nullptr;
};
} // namespace

TEST_F(ScriptingLookup, NestedClassPathsAreResolvedPieceByPiece)
{
    ScriptingClassPtr outer = VO2ROD_CLASS(ScriptingTests_ProfilerMarker);
    ScriptingClassPtr inner = VO2ROD_CLASS(ScriptingTests_ProfilerMarker_AutoScope);
    // A path is cut at each '/'. The first piece is looked up in the namespace and each further
    // piece among the nested classes of the one before, so a piece that is not found ends the
    // search with null. That is why "Missing/AutoScope" fails although AutoScope exists, and a
    // bare "AutoScope" is not found in this namespace.
    const struct
    {
        const char* path;
        ScriptingClassPtr expected;
    } cases[] = {
        {"ProfilerMarker", outer},
        {"ProfilerMarker/AutoScope", inner},
        // A trailing '/' adds no piece; two in a row ask for a nested class without name.
        {"ProfilerMarker/", outer},
        {"ProfilerMarker//AutoScope", nullptr},
        {"ProfilerMarker/AutoScope/", inner},
        {"ProfilerMarker/Missing", nullptr},
        {"ProfilerMarker/AutoScope/Deeper", nullptr},
        {"Missing/AutoScope", nullptr},
        {"AutoScope", nullptr},
    };
    CapturedLogRecords log;
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, GetScriptingClassByName(VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", c.path)) << c.path;
    // The runtime keeps a nested class under the empty namespace and its simple name.
    EXPECT_EQ(inner, GetScriptingClassByName(VUZ_SCRIPTING_TEST_IMAGE, "", "AutoScope"));
    // The empty namespace does not act as a wildcard: a class that is not nested is still missed
    // when its namespace is left out.
    EXPECT_EQ(nullptr, GetScriptingClassByName(VUZ_SCRIPTING_TEST_IMAGE, "", "ProfilerMarker"));
    // Several rows above fail on purpose, so an empty log shows that a miss leaves no trace in
    // this form.
    EXPECT_TRUE(log.Records().empty()) << "the silent form logged";
}

TEST_F(ScriptingLookup, RequiredFormsPostOneExactLine)
{
    CapturedLogRecords log;
    EXPECT_EQ(nullptr, RequireScriptingClassByName("X.dll", "NS", "Name"));
    // The class is missing here, not only the method. Still a single line is posted, worded for
    // the method, with no second one about the type.
    EXPECT_EQ(nullptr, RequireScriptingMethodByName(VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "Missing", "Run"));
    EXPECT_EQ(nullptr, RequireScriptingMethodByName(VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "Calls", "Missing"));
    EXPECT_EQ((std::vector<std::string>{"Unable to find type [X.dll]NS.Name",
                                        "Unable to find method Run in [ScriptingTests.dll]ScriptingTests.Missing",
                                        "Unable to find method Missing in [ScriptingTests.dll]ScriptingTests.Calls"}),
              log.Messages());
    for (const CapturedLogRecords::Record& record : log.Records())
    {
        // Masks the mode, so other bits may be set beside the error bit.
        EXPECT_EQ(kLogModeError, record.mode & kLogModeError);
        EXPECT_EQ(0, record.instanceID);
    }
    // Drops the three expected errors, so that the last check speaks for the successful lookups
    // alone.
    log.Clear();
    EXPECT_EQ(VO2ROD_CLASS(ScriptingTests_ProfilerMarker_AutoScope),
              RequireScriptingClassByName(VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "ProfilerMarker/AutoScope"));
    // No parameter count is given, so a method is taken by its name alone.
    ScriptingMethodPtr add = RequireScriptingMethodByName(VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "Calls", "Add");
    ASSERT_NE(nullptr, add);
    EXPECT_STREQ("Add", scripting_method_get_name(add));
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(ScriptingLookup, AssembliesAreFoundByListedAndBareNamesAndCorlibDirectly)
{
    // The test image answers to its listed name and to that name without ".dll". "mscorlib.dll"
    // works although the fixture does not list it, while "mscorlib" gives null: the bare form
    // applies to listed assemblies only.
    const struct
    {
        const char* assembly;
        const char* namespaze;
        const char* name;
        ScriptingClassPtr expected;
    } cases[] = {
        {VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "Calls", VO2ROD_CLASS(ScriptingTests_Calls)},
        {"ScriptingTests", "ScriptingTests", "Calls", VO2ROD_CLASS(ScriptingTests_Calls)},
        {"mscorlib.dll", "System", "String", VO2ROD_CLASS(System_String)},
        // The core library is not in the list: only its own name reaches it.
        {"mscorlib", "System", "String", nullptr},
        {"NotListed.dll", "ScriptingTests", "Calls", nullptr},
        // Case matters.
        {VUZ_SCRIPTING_TEST_IMAGE, "scriptingtests", "Calls", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, m_Manager->GetScriptingClass(c.assembly, c.namespaze, c.name))
            << c.assembly << " " << c.name;
}

TEST_F(ScriptingLookup, OnlyTheFirstAssemblyFallsBackToTheMarkedOnes)
{
    ScriptingClassPtr marked = VO2ROD_CLASS(ScriptingTests_OnlyInMarked);
    // Index 0 searches later assemblies whose type entry has bit 1 or 2 set.
    EXPECT_EQ(marked, m_Manager->GetScriptingClass("VuruzEngine.dll", "ScriptingTests", "OnlyInMarked"));
    // The last assembly has type value 0, so the search from index 0 passes it by. The next check
    // finds the same class by naming its assembly, which shows that the class exists and was
    // skipped.
    EXPECT_EQ(nullptr, m_Manager->GetScriptingClass("VuruzEngine.dll", "ScriptingTests", "OnlyInUnmarked"));
    EXPECT_EQ(VO2ROD_CLASS(ScriptingTests_OnlyInUnmarked),
              m_Manager->GetScriptingClass(VUZ_UNMARKED_TEST_IMAGE, "ScriptingTests", "OnlyInUnmarked"));
    // Any other assembly is not searched beyond itself.
    EXPECT_EQ(nullptr, m_Manager->GetScriptingClass(VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "OnlyInMarked"));
    // The engine's classes are named through the facade.
    ScriptingClassPtr engineObject = GetScriptingClassByName("VuruzEngine.dll", "VuruzEngine", "Object");
    // Asserted before use, as the next line reads the image of this class. The lookup names the
    // facade, but the image must be that of the core module.
    ASSERT_NE(nullptr, engineObject);
    EXPECT_STREQ(VUZ_CORE_MODULE_IMAGE, scripting_image_get_name(scripting_class_get_image(engineObject)));
}

TEST_F(ScriptingLookup, MethodSearchWalksTheBasesAndStopsWhereTold)
{
    ScriptingClassPtr base = VO2ROD_CLASS(ScriptingTests_Base);
    ScriptingClassPtr derived = VO2ROD_CLASS(ScriptingTests_Derived);
    ScriptingClassPtr mostDerived = VO2ROD_CLASS(ScriptingTests_MostDerived);
    // One parameter skips the derived two-parameter overload and finds the base's.
    ScriptingMethodPtr one = scripting_class_get_method_from_name(derived, "Pick", 1);
    // The fatal assert guards the next line, which reads the class of the method.
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(base, scripting_method_get_class(one));
    // By name the first of any count is taken, the nearest class first.
    ScriptingMethodPtr any =
        GetScriptingMethodByName(VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "MostDerived", "Pick");
    // No count is given here, so the two-parameter Pick of Derived wins over the one in Base.
    // MostDerived is where the search starts, but the method belongs to Derived.
    ASSERT_NE(nullptr, any);
    EXPECT_EQ(derived, scripting_method_get_class(any));

    EXPECT_EQ(any, FindMethodInClassHierarchyUntil("Pick", mostDerived, base));
    // The last argument bounds the walk up the bases. With Derived as the bound, Only is out of
    // reach from MostDerived; with Base as the bound, one step further up, it is found.
    EXPECT_EQ(nullptr, FindMethodInClassHierarchyUntil("Only", mostDerived, derived));
    EXPECT_NE(nullptr, FindMethodInClassHierarchyUntil("Only", mostDerived, base));
    // Start and bound are the same class, so Pick is not found although a base declares it.
    EXPECT_EQ(nullptr, FindMethodInClassHierarchyUntil("Pick", mostDerived, mostDerived));
    // A null bound sets no limit, and the class the search starts from is itself searched.
    ScriptingMethodPtr basePick = FindMethodInClassHierarchyUntil("Pick", base, nullptr);
    ASSERT_NE(nullptr, basePick);
    EXPECT_EQ(base, scripting_method_get_class(basePick));
}

TEST_F(ScriptingLookup, CommonClassesAreFilledFromTheCoreLibrary)
{
    // A reference into the manager, as the address check at the end of this test shows. It is
    // valid only as long as that manager exists.
    const CommonScriptingClasses& common = m_Manager->GetCommonClasses();
    EXPECT_EQ(VO2ROD_CLASS(System_Int32), common.int32);
    EXPECT_EQ(VO2ROD_CLASS(System_String), common.string);
    EXPECT_EQ(VO2ROD_CLASS(System_Object), common.systemObject);
    EXPECT_EQ(VO2ROD_CLASS(System_Collections_IEnumerator), common.iEnumerator);
    ASSERT_NE(nullptr, common.floatSingleArray);
    // Element class and rank together identify the array class: one dimension of the same float
    // class that the table holds.
    EXPECT_EQ(common.floatSingle, scripting_class_get_element_class(common.floatSingleArray));
    EXPECT_EQ(1u, scripting_class_get_rank(common.floatSingleArray));
    ASSERT_NE(nullptr, common.iEnumeratorMoveNext);
    EXPECT_STREQ("MoveNext", scripting_method_get_name(common.iEnumeratorMoveNext));
    ASSERT_NE(nullptr, common.iDisposableDispose);
    // The engine image is the one that holds VuruzEngine.Object.
    ASSERT_NE(nullptr, common.engineImage);
    EXPECT_STREQ(VUZ_CORE_MODULE_IMAGE, scripting_image_get_name(common.engineImage));
    EXPECT_EQ(&common, GetCommonScriptingClassesIfAvailable());
}

TEST_F(ScriptingLookup, EveryCommonClassRowResolvesWithoutAMessage)
{
    // The fixture's manager goes first, so m_Manager is dangling from here on and the new one is
    // reached through GetMonoManager.
    DestroyTestMonoManager();
    // Opened before the manager is created, because a common class that can't be resolved would be
    // reported while the table is being filled.
    CapturedLogRecords log;
    ASSERT_NE(nullptr, CreateDefaultTestMonoManager());
    // Only messages that mention "corlib" count as failures; others may be posted at start-up
    // without breaking the test.
    for (const std::string& message : log.Messages())
        EXPECT_EQ(std::string::npos, message.find("corlib")) << message;
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    // Pairs each field with the name it has to stand for. A new common class of the core library
    // needs a row here to be covered by the loop below.
    const struct
    {
        ScriptingClassPtr row;
        const char* namespaze;
        const char* name;
    } rows[] = {
        {common.enumClass, "System", "Enum"},
        {common.iEnumerator, "System.Collections", "IEnumerator"},
        {common.systemType, "System", "Type"},
        {common.valueType, "System", "ValueType"},
        {common.attribute, "System", "Attribute"},
        {common.fixedBufferAttribute, "System.Runtime.CompilerServices", "FixedBufferAttribute"},
        {common.intPtr, "System", "IntPtr"},
        {common.uInt16, "System", "UInt16"},
        {common.uInt32, "System", "UInt32"},
        {common.uInt64, "System", "UInt64"},
        {common.int16, "System", "Int16"},
        {common.int64, "System", "Int64"},
        {common.boolean, "System", "Boolean"},
        {common.multicastDelegate, "System", "MulticastDelegate"},
        {common.attributeUsageAttribute, "System", "AttributeUsageAttribute"},
        {common.hashtable, "System.Collections", "Hashtable"},
        {common.arrayList, "System.Collections", "ArrayList"},
        {common.dateTime, "System", "DateTime"},
        {common.iDictionary, "System.Collections", "IDictionary"},
        {common.iList, "System.Collections", "IList"},
        {common.sByte, "System", "SByte"},
        {common.byteClass, "System", "Byte"},
        {common.charClass, "System", "Char"},
        {common.floatDouble, "System", "Double"},
    };
    for (const auto& row : rows)
    {
        // Checked first, because two failed lookups would both be null and would pass the
        // comparison below.
        ASSERT_NE(nullptr, row.row) << row.namespaze << "." << row.name;
        // Looks the name up afresh in the core library, so a field filled with the wrong class is
        // caught, such as int16 holding UInt16.
        EXPECT_EQ(scripting_class_from_name(scripting_get_corlib(), row.namespaze, row.name), row.row) << row.name;
    }
    EXPECT_NE(nullptr, common.iEnumeratorGetCurrent);
}

TEST_F(ScriptingLookup, NothingIsFoundWithoutAManager)
{
    // TearDown makes this call again after the test, so destroying has to work when no manager is
    // left.
    DestroyTestMonoManager();
    EXPECT_EQ(nullptr, GetScriptingClassByName(VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "Calls"));
    // Null is the answer before a manager exists, so callers have to test the pointer before they
    // read a class from it.
    EXPECT_EQ(nullptr, GetCommonScriptingClassesIfAvailable());
}

TEST_F(ScriptingLookup, GenericCollectionsOfTheCoreLibraryAreRecognised)
{
    // A closed list type, with int32_t as its element. It must count as a list and not as a
    // dictionary, while an ordinary class counts as neither a list nor a source of the items
    // field.
    ScriptingClassPtr listOfInt = ListRecords<int32_t>::ListClass();
    EXPECT_TRUE(IsGenericListClass(listOfInt));
    EXPECT_FALSE(IsGenericDictionaryClass(listOfInt));
    EXPECT_FALSE(IsGenericListClass(VO2ROD_CLASS(ScriptingTests_Calls)));
    ScriptingFieldPtr items = GetGenericListItemsField(listOfInt);
    ASSERT_NE(nullptr, items);
    // The offset is a fixed expectation about the object layout: a change to the fields that
    // precede the items array would show here.
    EXPECT_EQ(16u, scripting_field_get_offset(items));
    // Counter has a field of its own, so null shows that the class is tested first and that no
    // unrelated field is returned.
    EXPECT_EQ(nullptr, GetGenericListItemsField(VO2ROD_CLASS(ScriptingTests_Counter)));
}
