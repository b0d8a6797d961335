#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/MeshInfo.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct Typeset_TYP_SpriteAsset;
struct Typeset_TYP_Text;

// Typeset.TYP_SpriteAnimator: plays the frames of animated inline sprites, one coroutine per
// character, writing straight into the text's mesh buffers. Main thread only.
struct Typeset_TYP_SpriteAnimator
{
    VuruzEngine_MonoBehaviour base;
    ManagedDictionary<int32_t, bool>* m_animations; // character indices with a running animation
    Typeset_TYP_Text* m_TextComponent;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_SpriteAnimator);
VO2ROD_MANAGED_TYPE(Typeset_TYP_SpriteAnimator*, "Typeset.TYP_SpriteAnimator", Typeset_TYP_SpriteAnimator);

// One animation: the records are copied once, at its set-up; the mesh copy shares the text's arrays.
struct Typeset_TYP_SpriteAnimation
{
    ScriptingObject header;
    int32_t state;
    ScriptingObject* current;
    Typeset_TYP_SpriteAnimator* owner;
    int32_t characterIndex;
    Typeset_TYP_SpriteAsset* spriteAsset;
    int32_t start;
    int32_t end;
    int32_t framerate;
    int32_t currentFrame;
    Typeset_TYP_CharacterInfo charInfo;
    int32_t materialIndex;
    int32_t vertexIndex;
    Typeset_TYP_MeshInfo meshInfo;
    float elapsedTime;
    float targetTime;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_SpriteAnimation);

void TYP_SpriteAnimator_Awake(Typeset_TYP_SpriteAnimator* self);
// A character already animating keeps its coroutine.
void TYP_SpriteAnimator_DoSpriteAnimation(Typeset_TYP_SpriteAnimator* self, int32_t currentCharacter,
                                          Typeset_TYP_SpriteAsset* spriteAsset, int32_t start, int32_t end,
                                          int32_t framerate);
void TYP_SpriteAnimator_StopAllAnimations(Typeset_TYP_SpriteAnimator* self);
Typeset_TYP_SpriteAnimation* TYP_SpriteAnimator_AnimateSprite(Typeset_TYP_SpriteAnimator* owner, int32_t currentCharacter,
                                                     Typeset_TYP_SpriteAsset* spriteAsset, int32_t start, int32_t end,
                                                     int32_t framerate);
// One frame of the coroutine with the frame's delta time; false once it has ended. A start below 0
// is raised to 0 and an asset without sprites ends it, so every frame shown is in the sprite list.
bool TYP_SpriteAnimation_Step(Typeset_TYP_SpriteAnimation* self, float deltaTime);
