/*
 * Applies a stored tint to the skeleton on the same object and switches two scene objects on or
 * off. Start finds the skeleton component and ApplyTint depends on that, so a tint has to come
 * after Start. The show and hide operations use neither the skeleton nor the tint, and A and B are
 * independent: showing one does not hide the other.
 */
#include "Game/SkeletonTint.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/Skeletons/Skeleton.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/GameObject.h"

void SkeletonTint_Start(Game_SkeletonTint* self)
{
    self->skeleton = reinterpret_cast<Skeletons_SkeletonAnimation*>(
        SiblingComponent(self, VO2ROD_CLASS(Skeletons_SkeletonAnimation)));
}

void SkeletonTint_ApplyTint(Game_SkeletonTint* self)
{
    // The result is not used: this is purely a check that Start found the component, made before
    // its base is reached through the pointer.
    Need(self->skeleton);
    // All four channels are replaced together, so r 1, g 0.5, b 0, a 1 gives a solid orange, while
    // an alpha left at 0 is passed on as 0.
    Skeleton_SetColor(SkeletonComponent_get_Skeleton(&self->skeleton->base),
                      VuruzEngine_Color{self->r, self->g, self->b, self->a});
}

void SkeletonTint_ShowA(Game_SkeletonTint* self)
{
    SetActive(self->objectA, true);
}

void SkeletonTint_HideA(Game_SkeletonTint* self)
{
    SetActive(self->objectA, false);
}

void SkeletonTint_ShowB(Game_SkeletonTint* self)
{
    SetActive(self->objectB, true);
}

void SkeletonTint_HideB(Game_SkeletonTint* self)
{
    SetActive(self->objectB, false);
}

VO2ROD_CLASS_BEGIN(Game_SkeletonTint, VUZ_GAME_IMAGE, "", "SkeletonTint", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(r, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(g, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(b, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(a, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(objectA, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(objectB, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(skeleton, "Skeletons.SkeletonAnimation", kFieldAttrPrivate);
    // One shared flag keeps the five operations public, while Start is registered as private.
    const uint32_t wired = kMethodAttrPublic;
    VO2ROD_METHOD("Start", SkeletonTint_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ApplyTint", SkeletonTint_ApplyTint, "System.Void", "", wired);
    VO2ROD_METHOD("ShowA", SkeletonTint_ShowA, "System.Void", "", wired);
    VO2ROD_METHOD("HideA", SkeletonTint_HideA, "System.Void", "", wired);
    VO2ROD_METHOD("ShowB", SkeletonTint_ShowB, "System.Void", "", wired);
    VO2ROD_METHOD("HideB", SkeletonTint_HideB, "System.Void", "", wired);
VO2ROD_CLASS_END()
