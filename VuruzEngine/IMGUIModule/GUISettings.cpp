#include "VuruzEngine/IMGUIModule/GUISettings.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
void Ctor(VuruzEngine_GUISettings* self)
{
    self->m_DoubleClickSelectsWord = true;
    self->m_TripleClickSelectsLine = true;
    self->m_CursorColor = VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f};
    self->m_CursorFlashSpeed = -1.0f;
    self->m_SelectionColor = VuruzEngine_Color{0.5f, 0.5f, 1.0f, 1.0f};
}
} // namespace

VuruzEngine_GUISettings* GUISettings_New()
{
    VuruzEngine_GUISettings* settings =
        vo2rod_collections::NewObject<VuruzEngine_GUISettings>(VO2ROD_CLASS(VuruzEngine_GUISettings));
    Ctor(settings);
    return settings;
}

float GUISettings_get_cursorFlashSpeed(VuruzEngine_GUISettings* self)
{
    if (self->m_CursorFlashSpeed >= 0.0f)
        return self->m_CursorFlashSpeed;
    return Binding::GUISettings_Internal_GetCursorFlashSpeed::Call();
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUISettings, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUISettings",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSerializable)
    VO2ROD_FIELD(m_DoubleClickSelectsWord, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_TripleClickSelectsLine, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_CursorColor, "VuruzEngine.Color", kFieldAttrPrivate);
    VO2ROD_FIELD(m_CursorFlashSpeed, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_SelectionColor, "VuruzEngine.Color", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_cursorFlashSpeed", GUISettings_get_cursorFlashSpeed, "System.Single", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
