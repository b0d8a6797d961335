#pragma once
#include "Game/LevelSceneController.h"

struct VuruzEngine_Animator;

// LvlMeet: two objects brought together. Check has no flag: a scene that reaches it again after the
// success repeats the sound and the clear request.
struct Game_LvlMeet
{
    Game_LevelSceneController base;
    VuruzEngine_Animator* animator;
    VuruzEngine_Transform* first;
    VuruzEngine_Transform* second;
    float maxDistance; // exclusive
    VuruzEngine_GameObject* successObject;
};
VO2ROD_DECLARE_CLASS(Game_LvlMeet);
VO2ROD_MANAGED_TYPE(Game_LvlMeet*, "LvlMeet", Game_LvlMeet);

constexpr float kMeetClearSeconds = 4.0f;

void LvlMeet_Check(Game_LvlMeet* self);
