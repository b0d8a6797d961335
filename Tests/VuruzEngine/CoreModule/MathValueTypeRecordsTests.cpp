/*
 * Checks how the math value types look through the scripting runtime's reflection: their fields,
 * offsets, sizes and static constants. Helpers look up a class by name in the core module image
 * and reduce its field records to name and offset pairs. One test compares those with a table of
 * expected layouts, the other reads static constants and compares them with known values.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"

namespace
{
typedef std::vector<std::pair<std::string, uint32_t>> FieldList;

struct RecordCase
{
    const char* name;
    uint32_t valueSize;
    FieldList fields; // instance fields: name, offset in the value
};

// Field records hold offsets in the boxed object, after the header.
FieldList InstanceFields(ScriptingClassPtr klass)
{
    // The header is two pointers, 16 bytes in a 64-bit build. There y of a Vector2 is recorded at
    // 20, and 20 - 16 gives its offset 4 within the value.
    const uint32_t header = 2 * sizeof(void*);
    std::vector<ScriptingFieldPtr> fields;
    scripting_class_get_fields(klass, fields);
    FieldList out;
    // Static fields, such as the constants read in the second test, take no room in a value and
    // are left out. Declaration order is kept.
    for (ScriptingFieldPtr field : fields)
        if ((scripting_field_get_flags(field) & kFieldAttrStatic) == 0)
            out.emplace_back(scripting_field_get_name(field), scripting_field_get_offset(field) - header);
    return out;
}

ScriptingClassPtr CoreModuleClass(const char* name)
{
    ScriptingImage* image =
        scripting_assembly_get_image(scripting_domain_assembly_open(scripting_domain_get(), VUZ_CORE_MODULE_IMAGE));
    // A missing image yields null just as an unknown class does, so callers check one result.
    return image != nullptr ? scripting_class_from_name(image, "VuruzEngine", name) : nullptr;
}

// Reflection and the managed-field transfer find the fields by name; arrays cross internal calls as
// one block, so the layouts are the engine's.
TEST(MathValueTypeRecords, FieldsAndSizesMatchTheEngineLayouts)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    FieldList matrix;
    // Elements are named by row then column but laid out by column: i = 6 gives row 2, column 1,
    // so "e21" at offset 24.
    for (int i = 0; i < 16; ++i)
        matrix.emplace_back("e" + std::to_string(i % 4) + std::to_string(i / 4), static_cast<uint32_t>(4 * i));
    const RecordCase cases[] = {
        {"Vector2", 8, {{"x", 0}, {"y", 4}}},
        {"Vector3", 12, {{"x", 0}, {"y", 4}, {"z", 8}}},
        {"Vector4", 16, {{"x", 0}, {"y", 4}, {"z", 8}, {"w", 12}}},
        {"Quaternion", 16, {{"x", 0}, {"y", 4}, {"z", 8}, {"w", 12}}},
        {"Matrix4x4", 64, matrix},
    };
    for (const RecordCase& c : cases)
    {
        ScriptingClassPtr klass = CoreModuleClass(c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        // A class that is not a value type would be passed by reference, and its size would mean
        // something else.
        EXPECT_TRUE(scripting_class_is_valuetype(klass)) << c.name;
        EXPECT_EQ(scripting_class_value_size(klass), c.valueSize) << c.name;
        // Comparing whole lists also catches extra, missing or reordered fields.
        EXPECT_EQ(InstanceFields(klass), c.fields) << c.name;
    }
}

// Read through reflection, a constant runs the class constructor first, as a getter does.
TEST(MathValueTypeRecords, StaticConstantsAreFilledByTheClassConstructor)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    ScriptingFieldPtr back = scripting_class_get_field_from_name(CoreModuleClass("Vector3"), "backVector");
    ASSERT_NE(back, nullptr);
    // The buffers start as all zeros, which differs from each constant expected here, so a field
    // that was never filled in cannot pass.
    VuruzEngine_Vector3 vector = {};
    scripting_field_static_get_value(back, &vector);
    EXPECT_TRUE(Vector3_Equals(&vector, VuruzEngine_Vector3{0, 0, -1}));

    ScriptingFieldPtr identity =
        scripting_class_get_field_from_name(CoreModuleClass("Quaternion"), "identityQuaternion");
    ASSERT_NE(identity, nullptr);
    VuruzEngine_Quaternion rotation = {};
    scripting_field_static_get_value(identity, &rotation);
    EXPECT_TRUE(Quaternion_Equals(&rotation, VuruzEngine_Quaternion{0, 0, 0, 1}));

    ScriptingFieldPtr identityMatrix =
        scripting_class_get_field_from_name(CoreModuleClass("Matrix4x4"), "identityMatrix");
    ASSERT_NE(identityMatrix, nullptr);
    VuruzEngine_Matrix4x4 m = {};
    scripting_field_static_get_value(identityMatrix, &m);
    EXPECT_TRUE(Matrix4x4_Equals(&m, Matrix4x4_get_identity()));
}
} // namespace
