/*
 * Checks that four integer value types registered in the core module image have the exact size,
 * field names, field order and offsets expected of them. The classes are looked up by name at run
 * time, and their instance fields are collected into name and offset pairs that are compared with
 * a table in one step.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingField.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// Instance fields: name, offset in the unboxed value.
std::vector<std::pair<std::string, uint32_t>> ValueFields(ScriptingClassPtr klass)
{
    std::vector<ScriptingFieldPtr> fields;
    // The order of the returned fields is kept, and the later vector comparison depends on it: the
    // right fields in another order would fail.
    scripting_class_get_fields(klass, fields);
    std::vector<std::pair<std::string, uint32_t>> out;
    // Static fields take no room in a value and are skipped. Reported offsets count from the start
    // of a boxed object, so the two-pointer header is subtracted: with 8-byte pointers, a field
    // reported at 20 lies at 4 in the unboxed value.
    for (ScriptingFieldPtr field : fields)
        if ((scripting_field_get_flags(field) & kFieldAttrStatic) == 0)
            out.emplace_back(scripting_field_get_name(field), scripting_field_get_offset(field) - 2 * sizeof(void*));
    return out;
}

// The managed-field transfer finds these classes by name and moves them as plain integers in the
// engine's order.
TEST(IntegerValueTypeRecords, LayoutsAreTheEngineIntegerTypes)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // Each int takes 4 bytes, so the sizes follow from the fields. The last row nests two 12-byte
    // vectors, which puts m_Size at 12 and the total at 24.
    const struct
    {
        const char* name;
        uint32_t size;
        std::vector<std::pair<std::string, uint32_t>> fields;
    } cases[] = {
        {"Vector2Int", 8, {{"x", 0}, {"y", 4}}},
        {"Vector3Int", 12, {{"x", 0}, {"y", 4}, {"z", 8}}},
        {"RectInt", 16, {{"x", 0}, {"y", 4}, {"width", 8}, {"height", 12}}},
        {"BoundsInt", 24, {{"m_Position", 0}, {"m_Size", 12}}},
    };
    ScriptingImage* image =
        scripting_assembly_get_image(scripting_domain_assembly_open(scripting_domain_get(), VUZ_CORE_MODULE_IMAGE));
    // Fatal, because the class lookups below all need the image.
    ASSERT_NE(image, nullptr);
    for (const auto& c : cases)
    {
        ScriptingClassPtr klass = scripting_class_from_name(image, "VuruzEngine", c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_TRUE(scripting_class_is_valuetype(klass)) << c.name;
        EXPECT_EQ(c.size, scripting_class_value_size(klass)) << c.name;
        EXPECT_EQ(c.fields, ValueFields(klass)) << c.name;
    }
    // Size and offsets would also fit some other 12-byte type, so the field's declared type is
    // resolved and must be the very same class that a lookup by name returns.
    ScriptingClassPtr position = scripting_class_from_type(scripting_field_get_type(scripting_class_get_field_from_name(
        scripting_class_from_name(image, "VuruzEngine", "BoundsInt"), "m_Position")));
    EXPECT_EQ(scripting_class_from_name(image, "VuruzEngine", "Vector3Int"), position);
}
} // namespace
