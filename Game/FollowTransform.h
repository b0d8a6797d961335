#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// FollowTransform: copies its target's world position and rotation when a scene event calls it.
struct Game_FollowTransform
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Transform* target;
};
VO2ROD_DECLARE_CLASS(Game_FollowTransform);
VO2ROD_MANAGED_TYPE(Game_FollowTransform*, "FollowTransform", Game_FollowTransform);

void FollowTransform_Follow(Game_FollowTransform* self);
