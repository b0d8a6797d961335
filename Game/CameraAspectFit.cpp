/*
 * Sets the camera's orthographic size once at start, from the screen's aspect ratio at that
 * moment, so a later change of resolution is not followed. The constructor supplies the defaults
 * that Start reads.
 */
#include "Game/CameraAspectFit.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Screen.h"

void CameraAspectFit_Start(Game_CameraAspectFit* self)
{
    auto* camera = reinterpret_cast<VuruzEngine_Camera*>(Component_GetComponent(
        reinterpret_cast<VuruzEngine_Component*>(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Camera))));
    Camera_set_orthographicSize(camera, self->baseSize);
    // The conversion to float comes before the division; with integers, 1024 / 768 would give 1.
    self->screenHeight = float(Screen_get_height());
    self->screenWidth = float(Screen_get_width());
    self->aspect = self->screenWidth / self->screenHeight;
    // Visible width is twice the size times the aspect, so dividing by the aspect holds it
    // constant. At 1024 x 768 the aspect is 1.333 and the size grows to 5.38 * 1.77 / 1.333, about
    // 7.14; at 1920 x 1080 it is 1.778 and the size stays 5.38.
    if (self->aspect <= self->referenceAspect)
        Camera_set_orthographicSize(camera, self->baseSize * self->referenceAspect / self->aspect);
}

namespace
{
void CameraAspectFit_ctor(Game_CameraAspectFit* self)
{
    self->baseSize = 5.38f;
    self->referenceAspect = 1.77f;
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_CameraAspectFit, VUZ_GAME_IMAGE, "", "CameraAspectFit", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(baseSize, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(referenceAspect, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(screenHeight, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(screenWidth, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(aspect, "System.Single", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", CameraAspectFit_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD(".ctor", CameraAspectFit_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
