#include "VuruzEngine/CoreModule/Resolution.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(sizeof(VuruzEngine_Resolution) == 12, "the engine writes exactly three integers");

int32_t Resolution_get_width(VuruzEngine_Resolution* self) { return self->m_Width; }
int32_t Resolution_get_height(VuruzEngine_Resolution* self) { return self->m_Height; }
int32_t Resolution_get_refreshRate(VuruzEngine_Resolution* self) { return self->m_RefreshRate; }

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Resolution, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Resolution",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Width, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Height, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_RefreshRate, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
