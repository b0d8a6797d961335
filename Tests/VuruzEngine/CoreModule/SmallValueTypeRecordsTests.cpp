/*
 * Checks the memory layout of small engine types through the scripting API, and the wrapping sum
 * of an integer range. Each class is looked up by namespace and name, then its instance fields are
 * compared as an ordered list of names and offsets.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/IntRange.h"

namespace
{
struct RecordCase
{
    const char* namespaze;
    const char* name;
    bool valueType;
    uint32_t valueSize;
    std::vector<std::pair<std::string, uint32_t>> fields; // instance fields: name, offset in the value (the object for a class)
};

// Offsets are made relative to the value itself for value types and left relative to the object
// for classes. With 8-byte pointers the header is 16, so a value-type field reported at 24 comes
// out as 8.
std::vector<std::pair<std::string, uint32_t>> InstanceFields(ScriptingClassPtr klass)
{
    std::vector<ScriptingFieldPtr> fields;
    scripting_class_get_fields(klass, fields);
    std::vector<std::pair<std::string, uint32_t>> out;
    // Value-type field offsets count from the start of the boxed object, as in the runtime's metadata.
    const uint32_t header = scripting_class_is_valuetype(klass) ? 2 * sizeof(void*) : 0;
    // Static fields have no place in an instance, so they are left out before the header is
    // subtracted; the unsigned subtraction relies on that.
    for (ScriptingFieldPtr field : fields)
        if ((scripting_field_get_flags(field) & kFieldAttrStatic) == 0)
            out.emplace_back(scripting_field_get_name(field), scripting_field_get_offset(field) - header);
    return out;
}

// The engine and the managed-field transfer rely on these layouts: the native structures match them
// byte for byte, and the fields are found by name.
TEST(SmallValueTypeRecords, LayoutsMatchTheEngineTypes)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    const uint32_t pointer = sizeof(void*);
    // Sizes that hold a reference depend on the pointer size. With 8-byte pointers
    // CachedAssetBundle is 24 bytes with its hash at 8, and RectOffset, a class, has its first
    // field at 16, after the object header.
    const RecordCase cases[] = {
        {"VuruzEngine", "Rect", true, 16, {{"x", 0}, {"y", 4}, {"width", 8}, {"height", 12}}},
        {"VuruzEngine", "Bounds", true, 24, {{"m_Center", 0}, {"m_Extent", 12}}},
        {"VuruzEngine", "Plane", true, 16, {{"m_Normal", 0}, {"m_Distance", 12}}},
        {"VuruzEngine", "Ray", true, 24, {{"m_Origin", 0}, {"m_Direction", 12}}},
        {"VuruzEngine", "LayerMask", true, 4, {{"m_Mask", 0}}},
        {"VuruzEngine", "Hash128", true, 16, {{"w0", 0}, {"w1", 4}, {"w2", 8}, {"w3", 12}}},
        {"VuruzEngine", "CachedAssetBundle", true, pointer + 16, {{"m_Name", 0}, {"m_Hash", pointer}}},
        {"", "IntRange", true, 8, {{"start", 0}, {"length", 4}}},
        {"VuruzEngine", "RectOffset", false, 0, {{"nativePtr", 2 * pointer}, {"sourceStyle", 3 * pointer}}},
    };
    ScriptingImage* image = scripting_assembly_get_image(scripting_domain_assembly_open(scripting_domain_get(), VUZ_CORE_MODULE_IMAGE));
    ASSERT_NE(image, nullptr);
    for (const RecordCase& c : cases)
    {
        ScriptingClassPtr klass = scripting_class_from_name(image, c.namespaze, c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_EQ(scripting_class_is_valuetype(klass), c.valueType) << c.name;
        // A class has no value size to compare, so the 0 in its row is only a filler.
        if (c.valueType)
        {
            EXPECT_EQ(scripting_class_value_size(klass), c.valueSize) << c.name;
        }
        // The vectors compare in order, so a renamed, added, missing or reordered field fails as
        // well as a moved one.
        EXPECT_EQ(InstanceFields(klass), c.fields) << c.name;
    }
}

TEST(SmallValueTypeRecords, IntRangeEndWrapsAt32Bits)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    // The last steps cross the ends of the 32-bit range: the maximum plus 1 gives the minimum, and
    // the minimum minus 1 gives the maximum.
    const struct
    {
        int32_t start;
        int32_t length;
        int32_t end;
    } cases[] = {{3, 4, 7}, {-5, 2, -3}, {max, 1, min}, {min, -1, max}, {0, 0, 0}};
    for (const auto& c : cases)
    {
        IntRange range;
        IntRange_ctor(&range, c.start, c.length);
        EXPECT_EQ(IntRange_get_end(&range), c.end) << c.start << " + " << c.length;
    }
}
} // namespace
