#pragma once
#include "Game/DragToTarget.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SnapWhenNear: a loose piece that snaps onto its place once dragged within the radius. Nothing ends
// the check, so a piece sitting on its place restarts its snap animation every frame.
struct Game_SnapWhenNear
{
    VuruzEngine_MonoBehaviour base;
    Tweens_TweenAnimation* snapAnimation;
    VuruzEngine_Transform* place;
    Game_DragToTarget* dragger;
    float radius;
};
VO2ROD_DECLARE_CLASS(Game_SnapWhenNear);

void SnapWhenNear_Update(Game_SnapWhenNear* self);
