/*
 * Wraps a native pointer in a managed value type. The constructor stores the pointer unchecked,
 * and the struct neither owns nor frees it.
 */
#include "VuruzEngine/CoreModule/ScriptableRenderContext.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void ScriptableRenderContext_ctor(VuruzEngine_Experimental_Rendering_ScriptableRenderContext* self, intptr_t ptr)
{
    self->m_Ptr = ptr;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Experimental_Rendering_ScriptableRenderContext, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.Experimental.Rendering", "ScriptableRenderContext", kTypeAttrPublic)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    // Private, so ordinary managed code outside the struct cannot call it.
    VO2ROD_METHOD(".ctor", ScriptableRenderContext_ctor, "System.Void", "System.IntPtr",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
