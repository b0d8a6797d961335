/*
 * Ties a managed wrapper object to a native property sheet whose address is held in m_Ptr. The
 * constructor obtains the sheet, and both Dispose and the finaliser release it through one path,
 * with a zero address marking it as gone. Engine calls go through small binding forwarders, which
 * the class table at the end registers alongside the public methods.
 */
#include "VuruzEngine/CoreModule/MaterialPropertyBlock.h"
#include <cstddef>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// No field may be placed between the object header and m_Ptr, or the engine would take something
// else for the address.
static_assert(offsetof(VuruzEngine_MaterialPropertyBlock, m_Ptr) == sizeof(ScriptingObject),
              "the engine reads the sheet's address from the first field");

namespace
{
intptr_t CreateImpl()
{
    return Binding::MaterialPropertyBlock_CreateImpl::Call();
}

void DestroyImpl(intptr_t sheet)
{
    Binding::MaterialPropertyBlock_DestroyImpl::Call(sheet);
}

void SetFloatImpl(VuruzEngine_MaterialPropertyBlock* self, int32_t nameID, float value)
{
    // The wrapper itself is passed, not m_Ptr, so the engine finds the sheet through the object.
    Binding::MaterialPropertyBlock_SetFloatImpl::Call(&self->header, nameID, value);
}
} // namespace

void MaterialPropertyBlock_ctor(VuruzEngine_MaterialPropertyBlock* self)
{
    self->m_Ptr = CreateImpl();
}

void MaterialPropertyBlock_Dispose(VuruzEngine_MaterialPropertyBlock* self)
{
    // Finalize arrives here too, so the zero test keeps a sheet from being released twice.
    if (self->m_Ptr != 0)
    {
        DestroyImpl(self->m_Ptr);
        self->m_Ptr = 0;
    }
    scripting_gc_suppress_finalize(&self->header);
}

void MaterialPropertyBlock_Finalize(VuruzEngine_MaterialPropertyBlock* self)
{
    // System.Object's finaliser, the base, does nothing.
    MaterialPropertyBlock_Dispose(self);
}

void MaterialPropertyBlock_SetFloat(VuruzEngine_MaterialPropertyBlock* self, int32_t nameID, float value)
{
    SetFloatImpl(self, nameID, value);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_MaterialPropertyBlock, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "MaterialPropertyBlock",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", MaterialPropertyBlock_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Dispose", MaterialPropertyBlock_Dispose, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Finalize", MaterialPropertyBlock_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    // Parameter strings leave out self: three C++ parameters here, two managed ones.
    VO2ROD_METHOD("SetFloat", MaterialPropertyBlock_SetFloat, "System.Void", "System.Int32,System.Single",
                  kMethodAttrPublic);
    VO2ROD_METHOD("CreateImpl", CreateImpl, "System.IntPtr", "", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("DestroyImpl", DestroyImpl, "System.Void", "System.IntPtr", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("SetFloatImpl", SetFloatImpl, "System.Void", "System.Int32,System.Single", kMethodAttrPrivate);
VO2ROD_CLASS_END()
