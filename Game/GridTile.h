#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// GridTile: a tile of a sliding grid; it carries the number of the slot it sits in.
struct Game_GridTile
{
    VuruzEngine_MonoBehaviour base;
    int32_t index;
};
VO2ROD_DECLARE_CLASS(Game_GridTile);
VO2ROD_MANAGED_TYPE(Game_GridTile*, "GridTile", Game_GridTile);

extern const char* const kGridSelectOperation;
extern const char* const kGridDeselectOperation;

// Takes the number of the nearest slot among its parents.
void GridTile_Start(Game_GridTile* self);
int32_t GridTile_get_Index(Game_GridTile* self);
void GridTile_set_Index(Game_GridTile* self, int32_t value);
// Both go to the scene's main script, which holds the selection.
void GridTile_Select(Game_GridTile* self);
void GridTile_Deselect(Game_GridTile* self);
