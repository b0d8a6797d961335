#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestAsyncOperation.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

VuruzEngine_Networking_VuruzWebRequest* VuruzWebRequestAsyncOperation_get_webRequest(
    VuruzEngine_Networking_VuruzWebRequestAsyncOperation* self)
{
    return self->webRequest;
}

void VuruzWebRequestAsyncOperation_set_webRequest(VuruzEngine_Networking_VuruzWebRequestAsyncOperation* self,
                                                  VuruzEngine_Networking_VuruzWebRequest* value)
{
    self->webRequest = value;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_VuruzWebRequestAsyncOperation, VUZ_WEB_REQUEST_MODULE_IMAGE,
                   "VuruzEngine.Networking", "VuruzWebRequestAsyncOperation", VO2ROD_DEF(VuruzEngine_AsyncOperation),
                   kTypeAttrPublic)
    builder.Field("<webRequest>k__BackingField", "VuruzEngine.Networking.VuruzWebRequest",
                  static_cast<uint32_t>(offsetof(ThisStruct, webRequest)), kFieldAttrPrivate);
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_webRequest", VuruzWebRequestAsyncOperation_get_webRequest,
                  "VuruzEngine.Networking.VuruzWebRequest", "", property);
    VO2ROD_METHOD("set_webRequest", VuruzWebRequestAsyncOperation_set_webRequest, "System.Void",
                  "VuruzEngine.Networking.VuruzWebRequest", kMethodAttrPrivate | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
