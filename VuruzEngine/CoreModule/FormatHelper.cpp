/*
 * Builds argument arrays of boxed numbers for composite formatting and exposes the formatting call
 * to managed code as VuruzEngine.FormatHelper.Format.
 */
#include "VuruzEngine/CoreModule/FormatHelper.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

ScriptingString* FormatHelper_Format(ScriptingString* format, ScriptingArray* args)
{
    return String_Format(format, args);
}

ScriptingArray* BoxInt32(int32_t value)
{
    // The elements are object references, hence the pointer size; the integer itself lives in the
    // box.
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(ScriptingObject*), 1);
    *static_cast<ScriptingObject**>(scripting_array_element_address(array, sizeof(ScriptingObject*), 0)) =
        scripting_value_box(VO2ROD_CLASS(System_Int32), &value);
    return array;
}

// Both allocations raise OutOfMemoryException rather than return null.
ScriptingArray* BoxSingles(const float* values, size_t count)
{
    // A count of 0 gives an empty array and values is never read.
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(ScriptingObject*), count);
    for (size_t i = 0; i < count; ++i)
    {
        // Boxed before the slot's address is taken, so no raw element address is held across an
        // allocation. The values 1.5 and 2 end up in slots 0 and 1.
        ScriptingObject* boxed = scripting_value_box(VO2ROD_CLASS(System_Single), &values[i]);
        *static_cast<ScriptingObject**>(scripting_array_element_address(array, sizeof(ScriptingObject*), i)) = boxed;
    }
    return array;
}

// Sealed together with abstract is how a C# static class appears in metadata.
VO2ROD_CLASS_BEGIN(VuruzEngine_FormatHelper, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "FormatHelper",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_METHOD("Format", FormatHelper_Format, "System.String", "System.String,System.Object[]",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
