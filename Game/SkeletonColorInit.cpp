/*
 * Sets a skeleton's colour through whichever of two component kinds the mode selects. Awake looks
 * the component up and keeps it, Start applies the colour, and ApplyColor can be called again
 * later to apply the current colour once more. Awake and ApplyColor branch on the same mode, so it
 * has to hold the same value in both.
 */
#include "Game/SkeletonColorInit.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
VuruzEngine_Component* AsComponent(SkeletonColorInit* self)
{
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

void Tint(Skeletons_SkeletonComponent* component, VuruzEngine_Color color)
{
    // The check uses the engine's own object-to-bool conversion, and a failure is raised as a
    // managed NullReferenceException before the skeleton is read.
    if (!EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(component)))
        RaiseCorlibException("System", "NullReferenceException", "SkeletonColorInit: no skeleton component");
    Skeleton_SetColor(SkeletonComponent_get_Skeleton(component), color);
}
} // namespace

void SkeletonColorInit_ctor(SkeletonColorInit* self)
{
    // Opaque white is the starting value; without it a colour nobody sets would be all zeros, with
    // alpha 0.
    self->color = VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void SkeletonColorInit_Awake(SkeletonColorInit* self)
{
    // Only the field for the current mode is filled. If mode is 0 here and 1 when ApplyColor runs,
    // skeletonGraphic is still null and Tint raises.
    if (self->mode == 1)
        self->skeletonGraphic = Component_GetComponent<Skeletons_SkeletonGraphic>(AsComponent(self));
    else if (self->mode == 0)
        self->skeletonAnimation = Component_GetComponent<Skeletons_SkeletonAnimation>(AsComponent(self));
}

void SkeletonColorInit_Start(SkeletonColorInit* self)
{
    SkeletonColorInit_ApplyColor(self);
}

void SkeletonColorInit_ApplyColor(SkeletonColorInit* self)
{
    // Both kinds are passed on as the common skeleton component, so one Tint serves them. Any
    // other mode falls through without raising, which matches Awake having looked nothing up.
    if (self->mode == 0)
        Tint(reinterpret_cast<Skeletons_SkeletonComponent*>(self->skeletonAnimation), self->color);
    else if (self->mode == 1)
        Tint(reinterpret_cast<Skeletons_SkeletonComponent*>(self->skeletonGraphic), self->color);
}

VO2ROD_CLASS_BEGIN(SkeletonColorInit, VUZ_GAME_IMAGE, "", "SkeletonColorInit", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(mode, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(color, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(skeletonAnimation, "Skeletons.SkeletonAnimation", kFieldAttrPrivate);
    VO2ROD_FIELD(skeletonGraphic, "Skeletons.SkeletonGraphic", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", SkeletonColorInit_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Awake", SkeletonColorInit_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Start", SkeletonColorInit_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ApplyColor", SkeletonColorInit_ApplyColor, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
