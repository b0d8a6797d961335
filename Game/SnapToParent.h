#pragma once
#include "Game/DragToTarget.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// SnapToParent: a piece that joins its new parent where it stands and starts the scene's tweens of
// one id; unplaced, it slides back to its drag's left edge.
struct Game_SnapToParent
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Transform* newParent;
    Tweens_TweenAnimation* tweenOwner;
    Game_DragToTarget* drag;
    bool placed;
};
VO2ROD_DECLARE_CLASS(Game_SnapToParent);
VO2ROD_MANAGED_TYPE(Game_SnapToParent*, "SnapToParent", Game_SnapToParent);

extern const char* const kSnapTweenId;
constexpr float kSnapReturnSeconds = 0.5f;

void SnapToParent_Start(Game_SnapToParent* self);
void SnapToParent_Place(Game_SnapToParent* self);
void SnapToParent_KillTweens(Game_SnapToParent* self, VuruzEngine_Component* piece);
void SnapToParent_ReturnX(Game_SnapToParent* self);
