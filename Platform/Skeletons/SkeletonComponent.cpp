/*
 * Makes a component's skeleton on first access and registers the abstract component with its two
 * concrete kinds. Both inherit the fields and the getter, so they add nothing of their own.
 */
#include "Platform/Skeletons/SkeletonComponent.h"
#include "Platform/Skeletons/SkeletonsImage.h"

Skeletons_Skeleton* SkeletonComponent_get_Skeleton(Skeletons_SkeletonComponent* self)
{
    if (self->skeleton == nullptr)
    {
        // The skeleton takes the array held now; giving the component another array later does not
        // reach it.
        Skeletons_Skeleton* skeleton = Skeleton_New(self->skinNames);
        if (self->initialSkinName != nullptr && scripting_string_length(self->initialSkinName) > 0)
            Skeleton_SetSkin(skeleton, self->initialSkinName);
        // Stored only once the skin is accepted: if Skeleton_SetSkin raises, the field stays null
        // and the next access tries again.
        self->skeleton = skeleton;
    }
    return self->skeleton;
}

VO2ROD_CLASS_BEGIN(Skeletons_SkeletonComponent, VUZ_SKELETONS_IMAGE, "Skeletons", "SkeletonComponent",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_FIELD(skinNames, "System.String[]", kFieldAttrPublic);
    VO2ROD_FIELD(initialSkinName, "System.String", kFieldAttrPublic);
    // Not serialized, since it can be made again from the two public fields.
    VO2ROD_FIELD(skeleton, "Skeletons.Skeleton", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_METHOD("get_Skeleton", SkeletonComponent_get_Skeleton, "Skeletons.Skeleton", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Skeletons_SkeletonAnimation, VUZ_SKELETONS_IMAGE, "Skeletons", "SkeletonAnimation",
                   VO2ROD_DEF(Skeletons_SkeletonComponent), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Skeletons_SkeletonGraphic, VUZ_SKELETONS_IMAGE, "Skeletons", "SkeletonGraphic",
                   VO2ROD_DEF(Skeletons_SkeletonComponent), kTypeAttrPublic)
VO2ROD_CLASS_END()
