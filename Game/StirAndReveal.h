#pragma once
#include "Game/LevelSceneController.h"
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// StirAndReveal: a tool that, once dragged below its line, turns with the horizontal finger motion
// and fades in two pictures one after the other. The level hears of it on the way home after that.
struct Game_StirAndReveal
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_SpriteRenderer* firstSprite;
    VuruzEngine_SpriteRenderer* secondSprite;
    float returnTime;
    float activeBelowY;
    float spinSpeed;
    float secondAlpha;
    VuruzEngine_SpriteRenderer* currentSprite;
    VuruzEngine_Vector3 home;
    int32_t stage;
    float alpha;
    bool finished;
    bool stirSoundOn;
};
VO2ROD_DECLARE_CLASS(Game_StirAndReveal);

// The finger motion read while stirring, and the stirring sound (shared with RubReveal).
extern const char* const kStirAxis;
extern const char* const kStirSound;

void StirAndReveal_ctor(Game_StirAndReveal* self);
void StirAndReveal_Start(Game_StirAndReveal* self);
void StirAndReveal_Update(Game_StirAndReveal* self);
void StirAndReveal_Stir(Game_StirAndReveal* self);
void StirAndReveal_ReturnHome(Game_StirAndReveal* self);
