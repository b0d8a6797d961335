#include "VuruzEngine/VuruzWebRequestModule/DownloadHandlerBuffer.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

namespace
{
void DownloadHandlerBuffer_InternalCreateBuffer(VuruzEngine_Networking_DownloadHandlerBuffer* self)
{
    self->base.m_Ptr = Binding::Networking_DownloadHandlerBuffer_Create::Call(&self->base.header);
}

void DownloadHandlerBuffer_ctor(VuruzEngine_Networking_DownloadHandlerBuffer* self)
{
    DownloadHandler_ctor(&self->base);
    DownloadHandlerBuffer_InternalCreateBuffer(self);
}

ScriptingArray* DownloadHandlerBuffer_GetData(VuruzEngine_Networking_DownloadHandlerBuffer* self)
{
    return DownloadHandler_InternalGetByteArray(&self->base);
}
} // namespace

VuruzEngine_Networking_DownloadHandlerBuffer* DownloadHandlerBuffer_New()
{
    auto* handler = reinterpret_cast<VuruzEngine_Networking_DownloadHandlerBuffer*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_Networking_DownloadHandlerBuffer)));
    DownloadHandlerBuffer_ctor(handler);
    return handler;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_DownloadHandlerBuffer, VUZ_WEB_REQUEST_MODULE_IMAGE, "VuruzEngine.Networking",
                   "DownloadHandlerBuffer", VO2ROD_DEF(VuruzEngine_Networking_DownloadHandler),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD(".ctor", DownloadHandlerBuffer_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("InternalCreateBuffer", DownloadHandlerBuffer_InternalCreateBuffer, "System.Void", "",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("GetData", DownloadHandlerBuffer_GetData, "System.Byte[]", "", kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()
