#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// GridArranger: lays its items out row by row from the world origin when the scene starts: item
// r * columns + c goes to (c * spacingX, -(r * spacingY), 0). Missing items leave their cell empty.
struct GridArranger
{
    VuruzEngine_MonoBehaviour base;
    int32_t columns;
    int32_t rows;
    float spacingX;
    float spacingY;
    ScriptingArray* items; // VuruzEngine.Transform[]
};
VO2ROD_DECLARE_CLASS(GridArranger);

void GridArranger_Start(GridArranger* self);
