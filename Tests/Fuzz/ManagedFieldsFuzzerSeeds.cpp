// Writes the seed corpus of ManagedFieldsFuzzer into the folder given: the stored fields of a fresh
// instance of each class, and of instances with values, strings, arrays and a list filled in, as the
// binary field writer that the data tool's script components use writes them.
#include <cstring>
#include <string>
#include "Tests/Fuzz/ManagedFieldsFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
ScriptingArrayPtr Ints(std::initializer_list<int32_t> values)
{
    ScriptingArrayPtr array = scripting_array_new(scripting_class_from_name(scripting_get_corlib(), "System", "Int32"),
                                                  4, static_cast<uint32_t>(values.size()));
    std::memcpy(ScriptingArrayElements(array), values.begin(), values.size() * 4);
    return array;
}

ScriptingArrayPtr Texts(std::initializer_list<const char*> values)
{
    ScriptingArrayPtr array = scripting_array_new(scripting_class_from_name(scripting_get_corlib(), "System", "String"),
                                                  sizeof(void*), static_cast<uint32_t>(values.size()));
    size_t at = 0;
    for (const char* value : values)
    {
        const ScriptingStringPtr text = scripting_string_new(value);
        std::memcpy(ScriptingArrayElements(array) + sizeof(void*) * at++, &text, sizeof(text));
    }
    return array;
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    if (!StartManagedFieldsFuzzRuntime())
        return false;
    for (uint8_t index = 0; index < kManagedFieldsFuzzClassCount; ++index)
        corpus.Add("fresh" + std::to_string(index), {index},
                   WriteManagedFieldsForFuzz(scripting_object_new(ManagedFieldsFuzzClass(index))));

    FieldTests_Rows* rows = reinterpret_cast<FieldTests_Rows*>(scripting_object_new(ManagedFieldsFuzzClass(0)));
    rows->i32 = 17;
    rows->f32 = 0.5f;
    rows->i64 = -(int64_t(1) << 40);
    rows->text = scripting_string_new("h\xC3\xA9llo");
    rows->i32Array = Ints({1, -2, 3});
    rows->textArray = Texts({"a", "", "ccc"});
    corpus.Add("rows-filled", {0}, WriteManagedFieldsForFuzz(reinterpret_cast<ScriptingObjectPtr>(rows)));

    FieldTests_Collections* collections =
        reinterpret_cast<FieldTests_Collections*>(scripting_object_new(ManagedFieldsFuzzClass(1)));
    collections->numbers = Ints({4, 5, 6, 7});
    collections->texts = Texts({"x", "yy"});
    collections->packed.count = 2;
    collections->packed.data.FixedElementField = 9;
    corpus.Add("collections-filled", {1}, WriteManagedFieldsForFuzz(reinterpret_cast<ScriptingObjectPtr>(collections)));
    return true;
}
