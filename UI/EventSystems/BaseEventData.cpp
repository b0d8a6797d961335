#include "UI/EventSystems/BaseEventData.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "UI/EventSystems/EventSystem.h"

VuruzEngine_EventSystems_BaseEventData* BaseEventData_New(VuruzEngine_EventSystems_EventSystem* eventSystem)
{
    auto* self = vo2rod_collections::NewObject<VuruzEngine_EventSystems_BaseEventData>(
        VO2ROD_CLASS(VuruzEngine_EventSystems_BaseEventData));
    BaseEventData_ctor(self, eventSystem);
    return self;
}

void BaseEventData_ctor(VuruzEngine_EventSystems_BaseEventData* self, VuruzEngine_EventSystems_EventSystem* eventSystem)
{
    AbstractEventData_ctor(&self->base);
    self->m_EventSystem = eventSystem;
}

VuruzEngine_EventSystems_BaseInputModule* BaseEventData_get_currentInputModule(VuruzEngine_EventSystems_BaseEventData* self)
{
    return EventSystem_get_currentInputModule(self->m_EventSystem);
}

VuruzEngine_GameObject* BaseEventData_get_selectedObject(VuruzEngine_EventSystems_BaseEventData* self)
{
    return EventSystem_get_currentSelectedGameObject(self->m_EventSystem);
}

void BaseEventData_set_selectedObject(VuruzEngine_EventSystems_BaseEventData* self, VuruzEngine_GameObject* value)
{
    EventSystem_SetSelectedGameObject(self->m_EventSystem, value, self);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_BaseEventData, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "BaseEventData", VO2ROD_DEF(VuruzEngine_EventSystems_AbstractEventData), kTypeAttrPublic)
    VO2ROD_FIELD(m_EventSystem, "VuruzEngine.EventSystems.EventSystem", kFieldAttrPrivate | kFieldAttrInitOnly);
    VO2ROD_METHOD(".ctor", BaseEventData_ctor, "System.Void", "VuruzEngine.EventSystems.EventSystem",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_currentInputModule", BaseEventData_get_currentInputModule,
                  "VuruzEngine.EventSystems.BaseInputModule", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_selectedObject", BaseEventData_get_selectedObject, "VuruzEngine.GameObject", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_selectedObject", BaseEventData_set_selectedObject, "System.Void", "VuruzEngine.GameObject",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
