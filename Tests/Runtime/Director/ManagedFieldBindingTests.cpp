/*
 * Checks how a dotted field path on a managed class becomes a kind and a byte offset, and how a
 * float is then written through that binding. The first test compares resolved offsets with the
 * native struct layout; the second writes into a real object and reads the struct members back.
 * Float, bool and double fields can be bound, and other kinds are refused.
 */
#include "Tests/Runtime/Director/DirectorTestSupport.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingType.h"
#include "Runtime/Director/Core/ManagedFieldBinding.h"

namespace
{
class ManagedFieldBindingTest : public DirectorFixture
{
};

TEST_F(ManagedFieldBindingTest, PathsResolveToKindAndOffset)
{
    ScriptingClassPtr klass = VO2ROD_CLASS(DirectorTests_FieldTarget);
    // A nested path adds up its offsets: settings.gain is the offset of settings plus that of gain
    // inside it. Refused rows cover an integer field, a whole struct, a field of the base class, a
    // name in the wrong case, a missing nested name and an empty path.
    const struct
    {
        const char* path;
        bool resolves;
        int32_t kind;
        size_t offset;
    } cases[] = {
        {"volume", true, kTypeKindR4, offsetof(DirectorTests_FieldTarget, volume)},
        {"enabled", true, kTypeKindBoolean, offsetof(DirectorTests_FieldTarget, enabled)},
        {"precise", true, kTypeKindR8, offsetof(DirectorTests_FieldTarget, precise)},
        {"settings.gain", true, kTypeKindR4,
         offsetof(DirectorTests_FieldTarget, settings) + offsetof(DirectorTests_Settings, gain)},
        {"settings.wide", true, kTypeKindR8,
         offsetof(DirectorTests_FieldTarget, settings) + offsetof(DirectorTests_Settings, wide)},
        {"count", false, kTypeKindI4, 0},
        {"settings", false, kTypeKindValueType, 0},
        {"baseGain", false, 0, 0},
        {"Volume", false, 0, 0},
        {"settings.missing", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases)
    {
        ManagedFieldBinding binding;
        EXPECT_EQ(c.resolves, ResolveFieldPath(c.path, klass, binding)) << c.path;
        // After a refusal the binding is not examined, so the kind in such a row is never
        // compared.
        if (!c.resolves)
            continue;
        EXPECT_EQ(c.kind, binding.kind) << c.path;
        EXPECT_EQ(static_cast<int32_t>(c.offset), binding.offset) << c.path;
        EXPECT_EQ(0, binding.reserved);
    }
}

TEST_F(ManagedFieldBindingTest, WritesFollowTheFieldKind)
{
    ScriptingClassPtr klass = VO2ROD_CLASS(DirectorTests_FieldTarget);
    DirectorTests_FieldTarget* target = reinterpret_cast<DirectorTests_FieldTarget*>(scripting_object_new(klass));
    ASSERT_NE(nullptr, target);
    ManagedFieldBinding volume, enabled, precise, wide;
    ASSERT_TRUE(ResolveFieldPath("volume", klass, volume));
    ASSERT_TRUE(ResolveFieldPath("enabled", klass, enabled));
    ASSERT_TRUE(ResolveFieldPath("precise", klass, precise));
    ASSERT_TRUE(ResolveFieldPath("settings.wide", klass, wide));

    WriteFieldValue(volume, target, 0.75f);
    EXPECT_FLOAT_EQ(0.75f, target->volume);
    // The bool turns true by magnitude, whatever the sign: 0.0005 stores false, while 0.002 and
    // -0.002 store true.
    const struct
    {
        float value;
        bool stored;
    } bools[] = {{0.0005f, false}, {-0.002f, true}, {0.002f, true}, {-0.0005f, false}};
    for (const auto& c : bools)
    {
        // The field starts at the opposite value, so a write that did nothing would fail the
        // check.
        target->enabled = !c.stored;
        WriteFieldValue(enabled, target, c.value);
        EXPECT_EQ(c.stored, target->enabled) << c.value;
    }
    // The whole double is written: a float in half of it would read back as garbage.
    target->precise = 123456.0;
    WriteFieldValue(precise, target, 2.5f);
    // 2.5 is exact as a float and as a double, so widening it brings no rounding.
    EXPECT_DOUBLE_EQ(2.5, target->precise);
    WriteFieldValue(wide, target, -0.5f);
    EXPECT_DOUBLE_EQ(-0.5, target->settings.wide);

    // This binding is filled in by hand because the resolver refuses integer fields. The write
    // must leave the count at 7.
    ManagedFieldBinding other;
    other.kind = kTypeKindI4;
    other.offset = static_cast<int32_t>(offsetof(DirectorTests_FieldTarget, count));
    target->count = 7;
    WriteFieldValue(other, target, 3.0f);
    EXPECT_EQ(7, target->count);
    // A null target must simply return; there is no value to check afterwards.
    WriteFieldValue(volume, nullptr, 1.0f);
}
} // namespace
