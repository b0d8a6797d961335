#pragma once
#include <cstdint>
#include "Game/FourReportsLevel.h"

// LvlDragRotate105: a wheel the finger turns about its centre. Every quarter turn, either way, is one
// report to the level, up to the level's four; while the wheel is held the level's clear waits.
struct Game_LvlDragRotate105
{
    VuruzEngine_MonoBehaviour base;
    Game_FourReportsLevel* level;
    float reportAngle; // degrees of turning per report
    int32_t maxReports;
    float turned;
    float lastAngle;
    int32_t reports;
};
VO2ROD_DECLARE_CLASS(Game_LvlDragRotate105);

void LvlDragRotate105_ctor(Game_LvlDragRotate105* self);
void LvlDragRotate105_Press(Game_LvlDragRotate105* self);
void LvlDragRotate105_Turn(Game_LvlDragRotate105* self);
void LvlDragRotate105_Release(Game_LvlDragRotate105* self);
