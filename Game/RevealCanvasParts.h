#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

struct Game_PaintMaskCanvas;
struct Game_RevealProgressMeter;
struct Game_RevealSpriteSetup;

// RevealCanvasParts: the root of a rub-to-reveal prefab names its parts, so a level that makes a
// fresh copy per stage reaches them without searching the copy.
struct Game_RevealCanvasParts
{
    VuruzEngine_MonoBehaviour base;
    Game_RevealSpriteSetup* setup;
    Game_PaintMaskCanvas* mask;
    Game_RevealProgressMeter* meter;
    VuruzEngine_SpriteRenderer* cover;
};
VO2ROD_DECLARE_CLASS(Game_RevealCanvasParts);
VO2ROD_MANAGED_TYPE(Game_RevealCanvasParts*, "RevealCanvasParts", Game_RevealCanvasParts);
