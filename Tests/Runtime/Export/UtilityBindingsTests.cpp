/*
 * Checks the bindings for layer names, text assets and list arrays by calling them from C++. Each
 * test puts the global state it depends on, the tag manager slot or the Mono manager, into a known
 * condition first. Native objects are made by MakeObject, paired with managed wrappers where a
 * binding needs one, and deleted by the test or scope that made them. Two small managed classes,
 * one derived from a list and one merely laid out like it, show how the array lookup tells objects
 * apart.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
// A script's own list class: the item array stays the first field.
struct ValueBindingTests_IntList
{
    // Embedding the whole list as the first member keeps the header and the items at the offsets
    // they have in a plain list.
    System_Collections_Generic_List<int32_t> base;
};

// The list of int is named as the parent class, so an IntList counts as a list by inheritance and
// not just by its layout.
VO2ROD_CLASS_BEGIN(ValueBindingTests_IntList, "ValueBindingTests.dll", "ValueBindingTests", "IntList",
                   &ListRecords<int32_t>::list, kTypeAttrPublic)
VO2ROD_CLASS_END()

struct ValueBindingTests_Pair
{
    // The array field follows the header directly, in the place where a list keeps its items, but
    // the class derives from System.Object.
    ScriptingObject header;
    ScriptingArray* first;
    ScriptingArray* second;
};

VO2ROD_CLASS_BEGIN(ValueBindingTests_Pair, "ValueBindingTests.dll", "ValueBindingTests", "Pair",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_FIELD(first, "System.Int32[]", kFieldAttrPublic);
    VO2ROD_FIELD(second, "System.Int32[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

template <typename T> T& MakeObject()
{
    // The caller owns the result and has to end it with DeleteObject.
    Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    return *static_cast<T*>(object);
}

// The length is passed along so that a zero byte inside the text does not cut it short.
core::string Bytes(const char* bytes, size_t length)
{
    core::string text;
    text.assign(bytes, length);
    return text;
}

// A tag manager in its context slot for the test's lifetime; the slot's previous manager comes back after.
class TagManagerScope
{
public:
    // m_Previous is declared before m_Tags, so the slot is read before the new manager is made.
    TagManagerScope()
        : m_Previous(GetManagerPtrFromContext(ManagerContext::kTagManager)), m_Tags(MakeObject<TagManager>())
    {
        m_Tags.ResetFields();
        SetManagerPtrInContext(ManagerContext::kTagManager, &m_Tags);
    }
    ~TagManagerScope()
    {
        // The slot is restored before the delete, so it never points at a destroyed manager.
        SetManagerPtrInContext(ManagerContext::kTagManager, m_Previous);
        DeleteObject(&m_Tags);
    }
    TagManager& Tags() { return m_Tags; }

private:
    Object* m_Previous;
    TagManager& m_Tags;
};

int32_t NameToLayer(const char* name)
{
    return InternalCalls::LayerMask_NameToLayer(name != nullptr ? scripting_string_new(name) : nullptr);
}
} // namespace

TEST_F(ValueBindingsTest, NameToLayerFindsBuiltInAndProjectLayers)
{
    TagManagerScope scope;
    dynamic_array<core::string> stored;
    // Only entry 9 gets a name worth finding. The "x" stored at 0, 4 and 5 does not hide the
    // built-in Default, Water and UI, and "player" fails because the case has to match.
    for (int i = 0; i < 10; ++i)
        stored.push_back(core::string(i == 9 ? "Player" : "x"));
    scope.Tags().RegisterStoredLayers(stored);
    const struct
    {
        const char* name;
        int32_t expected;
    } cases[] = {
        {"Default", 0}, {"Water", 4}, {"UI", 5}, {"Player", 9}, {"player", -1}, {"Nope", -1}, {nullptr, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, NameToLayer(c.name)) << (c.name != nullptr ? c.name : "(null)");
}

TEST_F(ValueBindingsTest, NameToLayerBeforeTheManagersAreLoadedFindsNothing)
{
    Object* previous = GetManagerPtrFromContext(ManagerContext::kTagManager);
    SetManagerPtrInContext(ManagerContext::kTagManager, nullptr);
    EXPECT_EQ(-1, NameToLayer("Default"));
    // The slot is shared by the whole program, so the old manager goes back for the tests that
    // follow.
    SetManagerPtrInContext(ManagerContext::kTagManager, previous);
}

TEST_F(ValueBindingsTest, TextAssetBytesNeedTheByteClassOfTheScriptingManager)
{
    // Without a Mono manager there is no byte class to make the array from, so reading the bytes
    // raises an exception, while reading the text still works.
    DestroyTestMonoManager();
    TextAsset& asset = MakeObject<TextAsset>();
    asset.SetText(core::string("abc"));
    ScriptingObjectPtr wrapper = BindScriptingWrapper(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Object)), &asset);
    const RaisedException raised = RaisedBy([&] { InternalCalls::TextAsset_get_bytes(wrapper); });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_EQ("Cannot unmarshal. No scripting class type for element!", raised.message);
    EXPECT_EQ("abc", scripting_string_to_utf8(InternalCalls::TextAsset_get_text(wrapper)));
    DeleteObject(&asset);
}

TEST_F(ValueBindingsTest, TextAssetHandsOutItsBytesWhateverTheyHold)
{
    {
        // The class tables report the managed classes this program lacks; they are not the subject here.
        TestLogRecorder quiet;
        // The inner block ends the recorder before the cases run, so it covers the manager's
        // creation only.
        ASSERT_NE(nullptr, CreateDefaultTestMonoManager());
    }
    const struct
    {
        std::string bytes;
        // Counts UTF-16 units, not bytes. In the last case the two bytes C3 A9 form one character,
        // so six bytes give five units; in the third, the zero byte counts as a unit of its own.
        size_t units;
    } cases[] = {
        {"", 0},
        {"plain", 5},
        {std::string("a\0b", 3), 3},
        {"h\xC3\xA9llo", 5},
    };
    for (const auto& c : cases)
    {
        TextAsset& asset = MakeObject<TextAsset>();
        asset.SetText(Bytes(c.bytes.data(), c.bytes.size()));
        // The managed TextAsset class is not needed here: the binding takes the wrapper's class on trust.
        ScriptingObjectPtr wrapper =
            BindScriptingWrapper(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Object)), &asset);
        ASSERT_NE(nullptr, wrapper);

        ScriptingStringPtr text = InternalCalls::TextAsset_get_text(wrapper);
        ASSERT_NE(nullptr, text);
        EXPECT_EQ(static_cast<int32_t>(c.units), scripting_string_length(text));
        EXPECT_EQ(c.bytes, scripting_string_to_utf8(text));

        ScriptingArrayPtr bytes = InternalCalls::TextAsset_get_bytes(wrapper);
        ASSERT_NE(nullptr, bytes);
        // The array holds the stored bytes unchanged, so its length is the byte count: 6 for the
        // last case, where the string length is 5.
        ASSERT_EQ(static_cast<int64_t>(c.bytes.size()), scripting_array_length(bytes));
        // An empty array has no element 0 whose address could be taken; the length check above is
        // enough for it.
        if (!c.bytes.empty())
        {
            EXPECT_EQ(0, std::memcmp(c.bytes.data(), ScriptingArrayElementPtr(bytes, 0, 1), c.bytes.size()));
        }

        // The wrapper is a managed object and stays behind when its native asset goes, which is
        // what the loop below relies on.
        DeleteObject(&asset);
        // Destroyed is the same as null.
        for (ScriptingObjectPtr gone : {wrapper, static_cast<ScriptingObjectPtr>(nullptr)})
        {
            EXPECT_EQ("System.NullReferenceException",
                      RaisedBy([&] { InternalCalls::TextAsset_get_text(gone); }).klass);
            EXPECT_EQ("System.NullReferenceException",
                      RaisedBy([&] { InternalCalls::TextAsset_get_bytes(gone); }).klass);
        }
    }
    DestroyTestMonoManager();
}

TEST_F(ValueBindingsTest, ExtractArrayFromListGivesTheListsOwnItemsAndNothingForOtherObjects)
{
    System_Collections_Generic_List<int32_t>* list = List_New<int32_t>(4);
    ASSERT_NE(nullptr, list);
    // Equal pointers show that the list's own array is handed out and not a copy. The list has a
    // count of zero here, so the count plays no part.
    EXPECT_EQ(list->_items, InternalCalls::NoAllocHelpers_ExtractArrayFromList(&list->header));

    auto* derived =
        reinterpret_cast<ValueBindingTests_IntList*>(scripting_object_new(VO2ROD_CLASS(ValueBindingTests_IntList)));
    ASSERT_NE(nullptr, derived);
    // Borrows the first list's array, so both lookups must return the same pointer.
    derived->base._items = list->_items;
    EXPECT_EQ(list->_items, InternalCalls::NoAllocHelpers_ExtractArrayFromList(&derived->base.header));

    // An object that only looks like a list in its first field, and one too small to have that field.
    auto* pair = reinterpret_cast<ValueBindingTests_Pair*>(scripting_object_new(VO2ROD_CLASS(ValueBindingTests_Pair)));
    ASSERT_NE(nullptr, pair);
    // A genuine int array now sits where a list would keep its items, so only a check of the class
    // can turn this object down.
    pair->first = list->_items;
    EXPECT_EQ(nullptr, InternalCalls::NoAllocHelpers_ExtractArrayFromList(&pair->header));
    EXPECT_EQ(nullptr, InternalCalls::NoAllocHelpers_ExtractArrayFromList(
                           reinterpret_cast<ScriptingObjectPtr>(scripting_string_new(""))));
    EXPECT_EQ(nullptr, InternalCalls::NoAllocHelpers_ExtractArrayFromList(nullptr));
}
