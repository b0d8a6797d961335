#pragma once
#include "Game/LevelSceneController.h"
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// ColorCycleTile: a tile that steps through the level's palette when tapped, together with its
// linked tiles; the level checks the board after every single step.
struct Game_ColorCycleTile
{
    VuruzEngine_MonoBehaviour base;
    int32_t colorIndex;
    Game_LevelSceneController* level;
    int32_t startIndex;
    ScriptingArray* linked;  // ColorCycleTile[]
    ScriptingArray* palette; // Color[], the level's
    VuruzEngine_SpriteRenderer* view;
};
VO2ROD_DECLARE_CLASS(Game_ColorCycleTile);
VO2ROD_MANAGED_TYPE(Game_ColorCycleTile*, "ColorCycleTile", Game_ColorCycleTile);

// The level's field that holds the palette.
extern const char* const kPaletteField;

void ColorCycleTile_Start(Game_ColorCycleTile* self);
void ColorCycleTile_Tap(Game_ColorCycleTile* self);
void ColorCycleTile_Advance(Game_ColorCycleTile* self);
int32_t ColorCycleTile_get_ColorIndex(Game_ColorCycleTile* self);
void ColorCycleTile_set_ColorIndex(Game_ColorCycleTile* self, int32_t value);
