/*
 * Exercises setters that write a field only when the new value differs and report whether they
 * did. The struct, color and class forms each decide "different" in their own way, and the tests
 * pin down where they disagree, above all on NaN. The layout group setter builds on that answer: a
 * stored change marks the group dirty, an equal value leaves it alone.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/LayoutGroupValueSetter.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

namespace
{
// A layout group's fields and the rebuilds it has scheduled.
struct TestLayoutGroup
{
    float spacing = 4.0f;
    ScriptingString* label = nullptr;
    int dirtied = 0;
};
// No test calls this directly; the count rises when LayoutGroup_SetLayoutValue reaches it. Sharing
// a namespace with TestLayoutGroup lets argument-dependent lookup find it.
void LayoutGroup_SetDirty(TestLayoutGroup* group)
{
    ++group->dirtied;
}

class PropertySetHelperTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }
};

TEST_F(PropertySetHelperTest, SetStructStoresOnlyADifferentValue)
{
    struct Case
    {
        float current;
        float value;
        bool changed;
    };
    const float nan = std::nanf("");
    // NaN over NaN counts as unchanged here, although the == operator would call them different. A
    // setter built on == would report a change on every such call.
    const Case cases[] = {{1.5f, 1.5f, false}, {1.5f, 2.0f, true}, {nan, nan, false}, {0.0f, nan, true}};
    for (const Case& c : cases)
    {
        float field = c.current;
        EXPECT_EQ(c.changed, PropertySetHelper_SetStruct(field, c.value)) << c.current << " <- " << c.value;
        const float expected = c.changed ? c.value : c.current;
        // Bytes are compared because a stored NaN would fail an ordinary float comparison even
        // when it is right.
        EXPECT_EQ(0, std::memcmp(&expected, &field, sizeof field)) << c.current << " <- " << c.value;
    }
    VuruzEngine_Color color = {1, 0, 0, 1};
    EXPECT_FALSE(PropertySetHelper_SetStruct(color, VuruzEngine_Color{1, 0, 0, 1}));
    EXPECT_TRUE(PropertySetHelper_SetStruct(color, VuruzEngine_Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(0.5f, color.a);
}

TEST_F(PropertySetHelperTest, SetColorComparesEachChannelExactlySoNaNAlwaysChanges)
{
    const float nan = std::nanf("");
    const struct
    {
        VuruzEngine_Color current, value;
        bool changed;
    } cases[] = {
        {{1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}, false},
        {{1, 0.5f, 0, 1}, {1, 0.5f, 0, 0.99999f}, true},
        {{1, 0.5f, 0, 1}, {1, nan, 0, 1}, true},
        {{1, nan, 0, 1}, {1, nan, 0, 1}, true},
    };
    // Unlike SetStruct, a NaN channel compares unequal to itself, so writing {1, NaN, 0, 1} over
    // the same color still reports a change. There is no tolerance either: alpha 0.99999 replaces
    // 1.
    for (const auto& c : cases)
    {
        VuruzEngine_Color field = c.current;
        EXPECT_EQ(c.changed, PropertySetHelper_SetColor(field, c.value)) << c.value.g << " " << c.value.a;
        const VuruzEngine_Color& expected = c.changed ? c.value : c.current;
        EXPECT_EQ(0, std::memcmp(&expected, &field, sizeof field));
    }
}

TEST_F(PropertySetHelperTest, SetClassUsesTheCurrentValuesOwnEquality)
{
    ScriptingString* field = nullptr;
    // A null field has no object whose equality could be asked, so null over null has to be
    // settled as "no change" separately.
    EXPECT_FALSE(PropertySetHelper_SetClass(field, static_cast<ScriptingString*>(nullptr)));
    ScriptingString* first = scripting_string_new("sprite");
    EXPECT_TRUE(PropertySetHelper_SetClass(field, first));
    EXPECT_EQ(first, field);
    // Another string with the same text is equal: the field keeps the first one.
    EXPECT_FALSE(PropertySetHelper_SetClass(field, scripting_string_new("sprite")));
    EXPECT_EQ(first, field);
    EXPECT_TRUE(PropertySetHelper_SetClass(field, static_cast<ScriptingString*>(nullptr)));
    EXPECT_EQ(nullptr, field);
}

TEST_F(PropertySetHelperTest, AnUnchangedLayoutValueDoesNotDirtyTheGroup)
{
    TestLayoutGroup group;
    // The group starts with spacing 4 and a null label, so both calls write what is already there.
    LayoutGroup_SetLayoutValue(&group, group.spacing, 4.0f);
    LayoutGroup_SetLayoutValue(&group, group.label, static_cast<ScriptingString*>(nullptr));
    EXPECT_EQ(0, group.dirtied);
    LayoutGroup_SetLayoutValue(&group, group.spacing, 6.0f);
    EXPECT_EQ(6.0f, group.spacing);
    EXPECT_EQ(1, group.dirtied);
}
} // namespace
