#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

struct VuruzEngine_Animator;
struct VuruzEngine_ParticleSystem;

// LvlTwelveChoice: a row of options, each previewed with its colour and picture; only option 12 wins,
// wherever the scene puts it in the row.
struct Game_LvlTwelveChoice
{
    Game_LevelSceneController base;
    ScriptingArray* optionTweens; // Tweens.TweenAnimation[], one per option
    Tweens_TweenAnimation* idleTween;
    Tweens_TweenAnimation* feedbackTween;
    VuruzEngine_Animator* animator;
    VuruzEngine_GameObject* dial;
    ScriptingArray* hiddenOnReset; // GameObject[]
    VuruzEngine_GameObject* splashObject;
    VuruzEngine_SpriteRenderer* colourTarget;
    ScriptingArray* optionColours; // Color[]
    VuruzEngine_SpriteRenderer* pictureTarget;
    ScriptingArray* optionSprites; // Sprite[]
    ScriptingArray* optionButtons; // Behaviour[]
    VuruzEngine_ParticleSystem* splashA;
    VuruzEngine_ParticleSystem* splashB;
    int32_t chosen;
};
VO2ROD_DECLARE_CLASS(Game_LvlTwelveChoice);
VO2ROD_MANAGED_TYPE(Game_LvlTwelveChoice*, "LvlTwelveChoice", Game_LvlTwelveChoice);

constexpr int32_t kTwelveChoiceWinning = 11; // option 12, counted from 0
constexpr float kTwelveChoiceClearSeconds = 5.0f;

void LvlTwelveChoice_Choose(Game_LvlTwelveChoice* self, int32_t option);
void LvlTwelveChoice_Judge(Game_LvlTwelveChoice* self);
void LvlTwelveChoice_ResetDial(Game_LvlTwelveChoice* self);
void LvlTwelveChoice_HideAll(Game_LvlTwelveChoice* self);
void LvlTwelveChoice_ApplyColour(Game_LvlTwelveChoice* self);
void LvlTwelveChoice_EnableButtons(Game_LvlTwelveChoice* self);
void LvlTwelveChoice_Splash(Game_LvlTwelveChoice* self);
