// Feeds one input as the stored fields of a script instance, read with the binary kind into instances
// of the field-transfer test classes (every fixed row and its array, strings, lists, arrays of classes,
// references, a fixed-size buffer, nested classes).
//
// The read must stay inside the bytes (the sanitizer checks) and make no array or string longer than
// the bytes could hold; what was read must write back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Tests/Fuzz/ManagedFieldsFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
void CheckLength(ScriptingArrayPtr array, size_t dataSize)
{
    // Every stored element takes at least one byte: a longer array was never checked.
    if (array != nullptr && static_cast<size_t>(scripting_array_length(array)) > dataSize)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    if (!StartManagedFieldsFuzzRuntime() || size == 0)
        return 0;
    const ScriptingClassPtr klass = ManagedFieldsFuzzClass(data[0]);
    const size_t dataSize = size - 1;
    ScriptingObjectPtr instance = scripting_object_new(klass);
    ReadManagedFieldBytes(instance, data + 1, dataSize);

    if (klass == VO2ROD_CLASS(FieldTests_Rows))
    {
        const FieldTests_Rows* rows = reinterpret_cast<const FieldTests_Rows*>(instance);
        CheckLength(rows->i32Array, dataSize);
        CheckLength(rows->booleanArray, dataSize);
        CheckLength(rows->matrixArray, dataSize);
        CheckLength(rows->textArray, dataSize);
        if (rows->text == nullptr || static_cast<size_t>(scripting_string_length(rows->text)) > dataSize)
            std::abort();
    }
    else if (klass == VO2ROD_CLASS(FieldTests_Collections))
    {
        const FieldTests_Collections* collections = reinterpret_cast<const FieldTests_Collections*>(instance);
        if (collections->ints == nullptr)
            std::abort();
        CheckLength(collections->ints->_items, dataSize);
        CheckLength(collections->numbers, dataSize);
        CheckLength(collections->inners, dataSize);
        CheckLength(collections->texts, dataSize);
        CheckLength(collections->objects, dataSize);
    }
    // What was read writes back: strings, lists and arrays are whole managed values again.
    (void)WriteManagedFieldsForFuzz(instance);
    return 0;
}
