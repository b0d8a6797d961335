#pragma once
#include "Game/LevelSceneController.h"
#include <cstdint>
#include "Game/DragToTarget.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// DragSwapSprite: a piece that shows another sprite above everything while dragged; released after a
// drop on the expected object it is placed and fades away, otherwise it takes back its rest look.
struct Game_DragSwapSprite
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_SpriteRenderer* view;
    VuruzEngine_Sprite* restSprite;
    VuruzEngine_Sprite* dragSprite;
    VuruzEngine_Behaviour* collider;
    Game_DragToTarget* dragger;
    int32_t restOrder;
    bool hit;
};
VO2ROD_DECLARE_CLASS(Game_DragSwapSprite);

// The name of the object the piece belongs on.
extern const char* const kDragSwapTargetName;

void DragSwapSprite_Start(Game_DragSwapSprite* self);
void DragSwapSprite_PickUp(Game_DragSwapSprite* self);
void DragSwapSprite_OnDropped(Game_DragSwapSprite* self, VuruzEngine_Transform* dropped);
void DragSwapSprite_Release(Game_DragSwapSprite* self);
void DragSwapSprite_Vanish(Game_DragSwapSprite* self);
