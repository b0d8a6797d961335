/*
 * Changes a skeleton's skin by looking a key up in a list of key and skin pairs. Start can apply
 * the first pair by itself, while SetSkinFor searches the whole list. Both go through SkeletonOf,
 * which yields null when there is nothing to work on, and both then simply do nothing.
 */
#include "Game/SpineSkinSwitch.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
// A null array counts as zero pairs, so the callers need no null test of their own.
int64_t PairCount(SpineSkinSwitch* self)
{
    return self->skins != nullptr ? scripting_array_length(self->skins) : 0;
}

// Does no range check: the index must be below PairCount. The entry itself may be null, which both
// callers test for.
SpineSkinSwitch_SkinPair* PairAt(SpineSkinSwitch* self, int64_t index)
{
    return *static_cast<SpineSkinSwitch_SkinPair**>(
        scripting_array_element_address(self->skins, sizeof(SpineSkinSwitch_SkinPair*), static_cast<uintptr_t>(index)));
}

// An empty pair list also gives null. Start depends on this, since it reads pair 0 without
// checking the count.
Skeletons_Skeleton* SkeletonOf(SpineSkinSwitch* self)
{
    if (!EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(self->skeletonAnimation)) || PairCount(self) == 0)
        return nullptr;
    return SkeletonComponent_get_Skeleton(&self->skeletonAnimation->base);
}

// Two nulls match, but null does not match an empty string. Otherwise the characters are compared,
// not the object addresses, so separate strings with equal text match and case matters.
bool SameText(ScriptingString* a, ScriptingString* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return scripting_string_to_utf8(a) == scripting_string_to_utf8(b);
}
} // namespace

void SpineSkinSwitch_ctor(SpineSkinSwitch* self)
{
    self->skins = scripting_array_new(VO2ROD_CLASS(SpineSkinSwitch_SkinPair), sizeof(SpineSkinSwitch_SkinPair*), 0);
}

void SpineSkinSwitch_Start(SpineSkinSwitch* self)
{
    if (!self->applyOnStart)
        return;
    // The first pair is used whatever its key says; the order of the list decides the starting
    // skin.
    if (Skeletons_Skeleton* skeleton = SkeletonOf(self))
        if (SpineSkinSwitch_SkinPair* first = PairAt(self, 0))
            Skeleton_SetSkin(skeleton, first->skin);
}

void SpineSkinSwitch_SetSkinFor(SpineSkinSwitch* self, ScriptingString* key)
{
    Skeletons_Skeleton* skeleton = SkeletonOf(self);
    if (skeleton == nullptr)
        return;
    // The loop does not stop at a match. With pairs a-red, b-blue, a-green and the key a, it sets
    // red and then green. A key that matches no pair leaves the skin as it was.
    for (int64_t i = 0, n = PairCount(self); i < n; ++i)
    {
        SpineSkinSwitch_SkinPair* pair = PairAt(self, i);
        if (pair != nullptr && SameText(pair->key, key))
            Skeleton_SetSkin(skeleton, pair->skin);
    }
}

// The declaring type makes this a nested type, which is why the skins field below names it with a
// slash.
VO2ROD_CLASS_BEGIN(SpineSkinSwitch_SkinPair, VUZ_GAME_IMAGE, "", "SkinPair", VO2ROD_DEF(System_Object),
                   kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(SpineSkinSwitch));
    VO2ROD_FIELD(key, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(skin, "System.String", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SpineSkinSwitch, VUZ_GAME_IMAGE, "", "SpineSkinSwitch", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(applyOnStart, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(skeletonAnimation, "Skeletons.SkeletonAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(skins, "SpineSkinSwitch/SkinPair[]", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", SpineSkinSwitch_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", SpineSkinSwitch_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SetSkinFor", SpineSkinSwitch_SetSkinFor, "System.Void", "System.String", kMethodAttrPublic);
VO2ROD_CLASS_END()
