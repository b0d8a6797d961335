#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// RubReveal: a tool moved about below its line fades its picture in; the level is told once, when
// the picture is shown enough.
struct Game_RubReveal
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_SpriteRenderer* picture;
    float returnTime;
    float activeBelowY;
    float spinSpeed;
    float doneAlpha;
    VuruzEngine_Vector3 home;
    float alpha;
    bool done;
    bool rubSoundOn;
};
VO2ROD_DECLARE_CLASS(Game_RubReveal);

// The vertical finger motion; the horizontal one is the stirring axis.
extern const char* const kRubVerticalAxis;

void RubReveal_ctor(Game_RubReveal* self);
void RubReveal_Start(Game_RubReveal* self);
void RubReveal_Update(Game_RubReveal* self);
void RubReveal_Rub(Game_RubReveal* self);
void RubReveal_ReturnHome(Game_RubReveal* self);
