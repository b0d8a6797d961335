#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// SpriteCycler: steps a renderer through its own sprite list, wrapping after the last.
struct Game_SpriteCycler
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_SpriteRenderer* view;
    ScriptingArray* sprites; // Sprite[]
    int32_t index;
};
VO2ROD_DECLARE_CLASS(Game_SpriteCycler);

void SpriteCycler_Next(Game_SpriteCycler* self);
void SpriteCycler_Apply(Game_SpriteCycler* self);
