#include "VuruzEngine/VuruzWebRequestModule/UploadHandlerRaw.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

namespace
{
void UploadHandlerRaw_ctor(VuruzEngine_Networking_UploadHandlerRaw* self, ScriptingArray* data)
{
    UploadHandler_ctor(&self->base);
    if (data != nullptr && data->length == 0)
        RaiseArgumentException("Cannot create a data handler without payload data", nullptr);
    self->base.m_Ptr = Binding::Networking_UploadHandlerRaw_Create::Call(&self->base.header, data);
}

void UploadHandlerRaw_SetContentType(VuruzEngine_Networking_UploadHandlerRaw* self, ScriptingString* newContentType)
{
    Binding::Networking_UploadHandlerRaw_InternalSetContentType::Call(&self->base.header, newContentType);
}
} // namespace

VuruzEngine_Networking_UploadHandlerRaw* UploadHandlerRaw_New(ScriptingArray* data)
{
    auto* handler = reinterpret_cast<VuruzEngine_Networking_UploadHandlerRaw*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_Networking_UploadHandlerRaw)));
    UploadHandlerRaw_ctor(handler, data);
    return handler;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_UploadHandlerRaw, VUZ_WEB_REQUEST_MODULE_IMAGE, "VuruzEngine.Networking",
                   "UploadHandlerRaw", VO2ROD_DEF(VuruzEngine_Networking_UploadHandler), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD(".ctor", UploadHandlerRaw_ctor, "System.Void", "System.Byte[]",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("SetContentType", UploadHandlerRaw_SetContentType, "System.Void", "System.String",
                  kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()
