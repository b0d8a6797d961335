/*
 * Moves its object a little closer to a target on every update, in x and y. The target and the
 * smoothing time can be changed through the accessors while it runs, and the next Update picks
 * them up. The velocity field links one update to the next, so it belongs to the motion and has no
 * accessor.
 */
#include "Game/SmoothFollow.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

void SmoothFollow_ctor(SmoothFollow* self)
{
    // Gives a usable smoothing time to a component on which none has been set.
    self->smoothTime = 0.5f;
}

void SmoothFollow_Update(SmoothFollow* self)
{
    // A target has to be set before the first Update; without one, each update raises and the
    // object stays where it is.
    if (!EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(self->target)))
        RaiseCorlibException("System", "NullReferenceException", "SmoothFollow has no target");
    auto* own = reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
    const VuruzEngine_Vector3 p = Transform_get_position(own);
    const VuruzEngine_Vector3 t = Transform_get_position(self->target);
    // Both points are flattened to z 0 so that a difference in depth plays no part in the damping.
    // From (0, 0, -10) towards (4, 2, 5) the spring works from (0, 0, 0) to (4, 2, 0), and the -10
    // is put back below. Velocity lives in the component because a local one would start from rest
    // each frame.
    const VuruzEngine_Vector3 r = Vector3_DampTowards(VuruzEngine_Vector3{p.x, p.y, 0.0f}, VuruzEngine_Vector3{t.x, t.y, 0.0f},
                                                      self->velocity, self->smoothTime);
    Transform_set_position(own, VuruzEngine_Vector3{r.x, r.y, p.z});
}

VuruzEngine_Transform* SmoothFollow_get_target(SmoothFollow* self)
{
    return self->target;
}

void SmoothFollow_set_target(SmoothFollow* self, VuruzEngine_Transform* value)
{
    // The velocity is kept, so a change of target bends the current motion instead of restarting
    // it.
    self->target = value;
}

float SmoothFollow_get_smoothTime(SmoothFollow* self)
{
    return self->smoothTime;
}

void SmoothFollow_set_smoothTime(SmoothFollow* self, float value)
{
    self->smoothTime = value;
}

VO2ROD_CLASS_BEGIN(SmoothFollow, VUZ_GAME_IMAGE, "", "SmoothFollow", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(target, "VuruzEngine.Transform", kFieldAttrPrivate);
    // The attribute call names no field: it belongs to the one registered just before it, so the
    // two lines must stay together. Velocity gets none, being state of the running motion.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(smoothTime, "System.Single", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(velocity, "VuruzEngine.Vector3", kFieldAttrPrivate);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", SmoothFollow_ctor, "System.Void", "", accessor);
    VO2ROD_METHOD("Update", SmoothFollow_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("get_target", SmoothFollow_get_target, "VuruzEngine.Transform", "", accessor);
    VO2ROD_METHOD("set_target", SmoothFollow_set_target, "System.Void", "VuruzEngine.Transform", accessor);
    VO2ROD_METHOD("get_smoothTime", SmoothFollow_get_smoothTime, "System.Single", "", accessor);
    VO2ROD_METHOD("set_smoothTime", SmoothFollow_set_smoothTime, "System.Void", "System.Single", accessor);
VO2ROD_CLASS_END()
