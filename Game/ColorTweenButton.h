#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

struct VuruzEngine_UI_Graphic;

// What a ColorTweenButton tints.
enum ColorTweenTarget : int32_t
{
    kColorTweenSpriteRenderer = 0,
    kColorTweenGraphic = 1,
};

// ColorTweenButton: press feedback that darkens a sprite or an interface graphic of its own object and
// eases it back on release.
struct Game_ColorTweenButton
{
    VuruzEngine_MonoBehaviour base;
    int32_t targetKind;
    VuruzEngine_Color pressedColour;
    bool unusedSwitch; // kept for the scene data; nothing reads it
    VuruzEngine_Events_VuruzEvent* onPress;
    VuruzEngine_Events_VuruzEvent* onRelease;
    VuruzEngine_SpriteRenderer* spriteRenderer;
    VuruzEngine_UI_Graphic* graphic;
    VuruzEngine_Color restColour;
    uint64_t tween; // serial of the running colour tween
};
VO2ROD_DECLARE_CLASS(Game_ColorTweenButton);
VO2ROD_MANAGED_TYPE(Game_ColorTweenButton*, "ColorTweenButton", Game_ColorTweenButton);

constexpr float kColorTweenSeconds = 0.3f;
// The pressed grey of the game's buttons.
constexpr VuruzEngine_Color kPressedGrey = {200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};

void ColorTweenButton_Awake(Game_ColorTweenButton* self);
void ColorTweenButton_Press(Game_ColorTweenButton* self);
void ColorTweenButton_Release(Game_ColorTweenButton* self);
