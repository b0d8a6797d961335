#include "VuruzEngine/VuruzWebRequestModule/UploadHandler.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

namespace
{
void UploadHandler_SetContentType(VuruzEngine_Networking_UploadHandler*, ScriptingString*)
{
}

void UploadHandler_Finalize(VuruzEngine_Networking_UploadHandler* self)
{
    UploadHandler_Dispose(self);
}
} // namespace

void UploadHandler_ctor(VuruzEngine_Networking_UploadHandler*)
{
}

void UploadHandler_Dispose(VuruzEngine_Networking_UploadHandler* self)
{
    if (self->m_Ptr != 0)
    {
        Binding::Networking_UploadHandler_Release::Call(&self->header);
        self->m_Ptr = 0;
    }
}

void UploadHandler_set_contentType(VuruzEngine_Networking_UploadHandler* self, ScriptingString* value)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    static const ScriptingMethodPtr declared =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_Networking_UploadHandler), "SetContentType", 1);
    reinterpret_cast<void (*)(VuruzEngine_Networking_UploadHandler*, ScriptingString*)>(
        scripting_object_get_virtual_method(&self->header, declared)->nativeFunction)(self, value);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_UploadHandler, VUZ_WEB_REQUEST_MODULE_IMAGE, "VuruzEngine.Networking",
                   "UploadHandler", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", UploadHandler_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("Finalize", UploadHandler_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Dispose", UploadHandler_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("SetContentType", UploadHandler_SetContentType, "System.Void", "System.String",
                  kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("set_contentType", UploadHandler_set_contentType, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
