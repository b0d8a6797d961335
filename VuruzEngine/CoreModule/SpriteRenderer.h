#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Sprite.h"

// VuruzEngine.SpriteRenderer: draws one sprite, tinted. Scripts swap the sprite and read or set the
// tint; the engine keeps both.
struct VuruzEngine_SpriteRenderer
{
    VuruzEngine_Renderer base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SpriteRenderer);

// Null or a destroyed sprite clears it.
void SpriteRenderer_set_sprite(VuruzEngine_SpriteRenderer* self, VuruzEngine_Sprite* value);
VuruzEngine_Color SpriteRenderer_get_color(VuruzEngine_SpriteRenderer* self);
void SpriteRenderer_set_color(VuruzEngine_SpriteRenderer* self, VuruzEngine_Color value);
