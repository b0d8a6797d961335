#include "VuruzEngine/CoreModule/ResourceRequest.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Resources.h"

VuruzEngine_Object* ResourceRequest_get_asset(VuruzEngine_ResourceRequest* self)
{
    return Resources_Load(self->m_Path, reinterpret_cast<ScriptingObject*>(self->m_Type));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_ResourceRequest, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ResourceRequest",
                   VO2ROD_DEF(VuruzEngine_AsyncOperation), kTypeAttrPublic)
VO2ROD_FIELD(m_Path, "System.String", kFieldAttrPrivate);
VO2ROD_FIELD(m_Type, "System.Type", kFieldAttrPrivate);
VO2ROD_METHOD("get_asset", ResourceRequest_get_asset, "VuruzEngine.Object", "",
              kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
