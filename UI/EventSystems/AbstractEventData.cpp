#include "UI/EventSystems/AbstractEventData.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void AbstractEventData_ctor(VuruzEngine_EventSystems_AbstractEventData* self)
{
    self->m_Used = false;
}

void AbstractEventData_Reset(VuruzEngine_EventSystems_AbstractEventData* self)
{
    self->m_Used = false;
}

void AbstractEventData_Use(VuruzEngine_EventSystems_AbstractEventData* self)
{
    self->m_Used = true;
}

bool AbstractEventData_get_used(VuruzEngine_EventSystems_AbstractEventData* self)
{
    return self->m_Used;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_AbstractEventData, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "AbstractEventData", VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_FIELD(m_Used, "System.Boolean", kFieldAttrFamily);
    VO2ROD_METHOD(".ctor", AbstractEventData_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", AbstractEventData_Reset, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Use", AbstractEventData_Use, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("get_used", AbstractEventData_get_used, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
