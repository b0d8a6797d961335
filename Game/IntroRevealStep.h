#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct Game_IntroSequence;
struct Game_PaintMaskCanvas;
struct Game_RevealProgressMeter;

// IntroRevealStep: the intro page that is wiped into view. Past the threshold (strictly) and once
// the finger has lifted, the mask stops and the intro turns the page a second later.
struct Game_IntroRevealStep
{
    VuruzEngine_MonoBehaviour base;
    Game_IntroSequence* intro;
    Game_PaintMaskCanvas* mask;
    Game_RevealProgressMeter* meter;
    float threshold; // percent
    float percent;
    float lastPercent;
    bool done;
};
VO2ROD_DECLARE_CLASS(Game_IntroRevealStep);
VO2ROD_MANAGED_TYPE(Game_IntroRevealStep*, "IntroRevealStep", Game_IntroRevealStep);

void IntroRevealStep_Start(Game_IntroRevealStep* self);
void IntroRevealStep_OnProgress(Game_IntroRevealStep* self, float fraction);
void IntroRevealStep_Update(Game_IntroRevealStep* self);
