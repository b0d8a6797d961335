/*
 * Converts between layer masks and plain integers, and builds a mask from layer names by asking
 * the engine for the index of each name.
 */
#include "VuruzEngine/CoreModule/LayerMask.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(sizeof(VuruzEngine_LayerMask) == 4, "LayerMask is one 32-bit mask");

int32_t LayerMask_op_Implicit_ToInt(VuruzEngine_LayerMask mask)
{
    return mask.m_Mask;
}

VuruzEngine_LayerMask LayerMask_op_Implicit_FromInt(int32_t value)
{
    VuruzEngine_LayerMask mask;
    mask.m_Mask = value;
    return mask;
}

int32_t LayerMask_NameToLayer(ScriptingString* layerName)
{
    return Binding::LayerMask_NameToLayer::Call(layerName);
}

int32_t LayerMask_MaskOfNames(ScriptingArray* layerNames)
{
    if (layerNames == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("layerNames"));
    uint32_t mask = 0;
    const uint32_t count = scripting_array_length_u32(layerNames);
    for (uint32_t i = 0; i < count; ++i)
    {
        ScriptingString* name =
            *static_cast<ScriptingString**>(scripting_array_element_address(layerNames, sizeof(ScriptingString*), i));
        const int32_t layer = LayerMask_NameToLayer(name);
        // The test must precede the shift: -1 & 31 is 31, so an unknown name would set the top
        // bit. Layers 0 and 8 give 1 | 256 = 257, and a repeated name changes nothing.
        if (layer != -1)
            mask |= 1u << (layer & 31);
    }
    // The bits are gathered unsigned so that layer 31 can be shifted in; a mask containing it
    // comes back negative.
    return static_cast<int32_t>(mask);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_LayerMask, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "LayerMask",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Mask, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
