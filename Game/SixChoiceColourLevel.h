#pragma once
#include <cstdint>
#include "Game/FaceTile.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"

// SixChoiceColourLevel: after the opening choice, five two-way choices, each between a candidate of
// either sprite list on the left and right holders (the side flags swap them). Each reveal shows what
// was chosen; with all five right ones shown the sixth step clears, otherwise the level shows its
// retry and starts over. The holders are face tiles whose value is the mode: 0 the right candidate,
// 1 the wrong one, 2 the centre's question.
struct Game_SixChoiceColourLevel
{
    Game_LevelSceneController base;
    int32_t step;
    ScriptingArray* sideFlags; // bool[], one per two-way step
    VuruzEngine_Animator* reactionAnimator;
    Game_FaceTile* leftHolder;
    Game_FaceTile* centreHolder;
    Game_FaceTile* rightHolder;
    ManagedList<VuruzEngine_GameObject*>* correctObjects; // one per two-way step
    ScriptingArray* wrongObjects;                         // GameObject[], one per two-way step
    VuruzEngine_GameObject* startObject;
    VuruzEngine_GameObject* target;
    VuruzEngine_Sprite* questionSprite;
    VuruzEngine_Sprite* idleSprite;
    ScriptingArray* spritesA; // Sprite[], one per two-way step
    ScriptingArray* spritesB;
    VuruzEngine_SpriteRenderer* tinted;
    VuruzEngine_ParticleSystem* particles;
    VuruzEngine_Color defaultColour;
    ScriptingArray* stepColours; // Color[], one per step from 0
    bool resetPending;
    bool solved;
    VuruzEngine_GameObject* endObjectA;
    VuruzEngine_GameObject* endObjectB;
    ManagedList<VuruzEngine_Behaviour*>* behaviours;
};
VO2ROD_DECLARE_CLASS(Game_SixChoiceColourLevel);

#define SIX_CHOICE_COLOUR_LITERALS(X)                                                                             \
    X(kSixChoiceTrigger1, "reaction trigger 1", "React1")                                                        \
    X(kSixChoiceTrigger2, "reaction trigger 2", "React2")                                                        \
    X(kSixChoiceTrigger3, "reaction trigger 3", "React3")                                                        \
    X(kSixChoiceTrigger4, "reaction trigger 4", "React4")                                                        \
    X(kSixChoiceTrigger5, "reaction trigger 5", "React5")
enum SixChoiceColourLiteral
{
    SIX_CHOICE_COLOUR_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_SixChoiceColourLiterals;

constexpr int32_t kSixChoiceSteps = 6;
constexpr int32_t kSixChoiceRight = 0;
constexpr int32_t kSixChoiceWrong = 1;
constexpr int32_t kSixChoiceQuestion = 2;
constexpr float kSixChoiceClearDelay = 3.0f;

void SixChoiceColourLevel_ShowStep(Game_SixChoiceColourLevel* self);
void SixChoiceColourLevel_Choose(Game_SixChoiceColourLevel* self, int32_t mode, int32_t kind);
void SixChoiceColourLevel_Reveal(Game_SixChoiceColourLevel* self);
void SixChoiceColourLevel_EndCheck(Game_SixChoiceColourLevel* self);
void SixChoiceColourLevel_ResetChoices(Game_SixChoiceColourLevel* self);
void SixChoiceColourLevel_EnableAll(Game_SixChoiceColourLevel* self);
void SixChoiceColourLevel_DisableAll(Game_SixChoiceColourLevel* self);
