/*
 * Turns pointer movement into rotation of another object. In each frame Update aims its own
 * transform by the mouse position, reads the resulting z angle, and takes the difference from the
 * angle kept in lastAngle as delta. A nonzero delta raises the event first and then turns the
 * target, so listeners act before the target has moved. ResetAngle only leaves a mark that the
 * next Update uses.
 */
#include "Game/PointerRotator.h"
#include "Game/GameImage.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// The pointer's screen point is cast this far in front of the camera.
constexpr float kPointerDepth = 10.0f;
} // namespace

void PointerRotator_ctor(PointerRotator* self)
{
    self->onRotate = VuruzEvent_New();
}

void PointerRotator_Update(PointerRotator* self)
{
    auto* own = reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
    const VuruzEngine_Vector3 mouse = Input_get_mousePosition();
    const VuruzEngine_Vector3 point =
        Camera_ScreenToWorldPoint(Camera_get_main(), VuruzEngine_Vector3{mouse.x, mouse.y, kPointerDepth});
    // Forward is fixed on the z axis and the point serves as the up vector, read as a direction
    // from the world origin, so only the z angle changes. A point straight above the origin gives
    // 0 degrees; one straight to its right gives 270.
    Transform_set_rotation(own, Quaternion_LookRotation(VuruzEngine_Vector3{0.0f, 0.0f, 1.0f}, point));
    // The baseline is taken after the new rotation is set, so delta comes out as 0 in this frame
    // and neither the event nor the target is touched.
    if (self->resetPending)
    {
        self->lastAngle = Transform_get_eulerAngles(own).z;
        self->resetPending = false;
    }
    const float angle = Transform_get_eulerAngles(own).z;
    self->delta = angle - self->lastAngle;
    if (self->delta != 0.0f)
    {
        if (self->onRotate != nullptr)
            VuruzEvent_Invoke(self->onRotate);
        // The target keeps its own x and y angles and its own offset in z, because the step is
        // added to its angle instead of the angle being copied.
        VuruzEngine_Vector3 euler = Transform_get_eulerAngles(self->target);
        // Delta is read again here, so a value that a listener stored through set_delta is the one
        // applied.
        euler.z += self->delta;
        Transform_set_eulerAngles(self->target, euler);
    }
    // Stores the measured angle, not the applied step, so a delta changed by a listener does not
    // shift the next measurement.
    self->lastAngle = angle;
}

void PointerRotator_ResetAngle(PointerRotator* self)
{
    self->resetPending = true;
}

float PointerRotator_get_delta(PointerRotator* self)
{
    return self->delta;
}

void PointerRotator_set_delta(PointerRotator* self, float value)
{
    self->delta = value;
}

VO2ROD_CLASS_BEGIN(PointerRotator, VUZ_GAME_IMAGE, "", "PointerRotator", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(target, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(delta, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(onRotate, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(lastAngle, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(resetPending, "System.Boolean", kFieldAttrPrivate);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", PointerRotator_ctor, "System.Void", "", accessor);
    VO2ROD_METHOD("Update", PointerRotator_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ResetAngle", PointerRotator_ResetAngle, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_delta", PointerRotator_get_delta, "System.Single", "", accessor);
    VO2ROD_METHOD("set_delta", PointerRotator_set_delta, "System.Void", "System.Single", accessor);
VO2ROD_CLASS_END()
