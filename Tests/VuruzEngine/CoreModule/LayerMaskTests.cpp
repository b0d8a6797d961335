/*
 * Tests the conversion of layer names to bit masks and indices, and of masks to and from integers.
 * Name lookups depend on the tag manager found in the global context slot, so the first test
 * installs its own through a scope object that puts the old one back. The other two tests do
 * without it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Tests/Platform/VO2ROD/CorlibTestSupport.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/LayerMask.h"

namespace
{
// A tag manager with the built-in layers, "Ground" on 8 and "Player" on 9, in its context slot for the
// test's lifetime.
class TagManagerScope
{
public:
    // The old slot value is read in the initialiser list, before the body overwrites it. Fields
    // are reset before the layers are registered, so the reset cannot wipe them, and the slot is
    // filled last, once the manager is complete.
    TagManagerScope()
        : m_Previous(GetManagerPtrFromContext(ManagerContext::kTagManager)),
          m_Tags(*static_cast<TagManager*>(Produce(TagManager::GetStaticType(), TagManager::GetStaticType(), 0,
                                                   kMemBaseObject, kCreateObjectDefault)))
    {
        m_Tags.ResetFields();
        dynamic_array<core::string> stored;
        // The position in the list is the layer number, so ten entries are needed to reach layer
        // 9.
        for (int i = 0; i < 10; ++i)
            stored.push_back(core::string(i == 9 ? "Player" : i == 8 ? "Ground" : ""));
        m_Tags.RegisterStoredLayers(stored);
        SetManagerPtrInContext(ManagerContext::kTagManager, &m_Tags);
    }
    ~TagManagerScope()
    {
        // The slot is restored before the object is deleted, so it never points at a destroyed
        // manager.
        SetManagerPtrInContext(ManagerContext::kTagManager, m_Previous);
        DeleteObject(&m_Tags);
    }

private:
    Object* m_Previous;
    TagManager& m_Tags;
};

// Builds a managed string array from C strings. A null pointer becomes a null element, which lets
// a case test a missing name inside a valid array.
ScriptingArray* Names(const std::vector<const char*>& names)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_String), sizeof(ScriptingString*), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        *static_cast<ScriptingString**>(scripting_array_element_address(array, sizeof(ScriptingString*), i)) =
            names[i] != nullptr ? scripting_string_new(names[i]) : nullptr;
    return array;
}

struct MaskCase
{
    std::vector<const char*> names;
    int32_t expected;
};

TEST(LayerMask, MaskOfNamesSetsTheBitsOfKnownLayersOnly)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    TagManagerScope scope;
    // Each known name sets the bit of its layer number: Ground on 8 gives 0x100 and Player on 9
    // gives 0x200, together 0x300. A repeated name must not count twice, as it would if the bits
    // were added. Unknown, null and wrongly cased names contribute nothing and do not stop the
    // names after them.
    const MaskCase cases[] = {
        {{"Default", "NoSuchLayer"}, 0x1},
        {{"NoSuchLayer", "Default"}, 0x1},
        {{"Water", "UI"}, 0x30},
        {{"Player", "Default", "Player"}, 0x201},
        {{"Ground", "Player"}, 0x300},
        {{"player"}, 0},
        {{nullptr, "UI"}, 0x20},
        {{}, 0},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(LayerMask_MaskOfNames(Names(c.names)), c.expected) << c.names.size();
    EXPECT_EQ(LayerMask_NameToLayer(scripting_string_new("Player")), 9);
    // An unknown name gives -1 here, which cannot be confused with layer 0, while in a mask it is
    // simply left out.
    EXPECT_EQ(LayerMask_NameToLayer(scripting_string_new("Nope")), -1);
}

TEST(LayerMask, MaskOfNamesRejectsANullArray)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    EXPECT_EQ(RaisedBy([] { LayerMask_MaskOfNames(nullptr); }), "System.ArgumentNullException");
}

TEST(LayerMask, ConvertsToAndFromItsIntegerUnchanged)
{
    // Includes -1 and the lone top bit, where layer 31 coincides with the sign, so any clamping or
    // range check in the conversion would show.
    const int32_t values[] = {0, 1, -1, static_cast<int32_t>(0x80000000u), 0x12345678};
    for (int32_t value : values)
    {
        const VuruzEngine_LayerMask mask = LayerMask_op_Implicit_FromInt(value);
        EXPECT_EQ(mask.m_Mask, value);
        EXPECT_EQ(LayerMask_op_Implicit_ToInt(mask), value);
    }
}
} // namespace
