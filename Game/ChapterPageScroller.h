#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

struct Game_DragToTarget;
struct Game_LevelLockSprite;
struct Game_LevelTile;
struct VuruzEngine_Collider2D;

// ChapterPageScroller: the level selection strip of the current chapter, one level per page. The
// finger drags the strip; a release snaps it to a page, moving one page when the stroke was a
// sideways swipe. A few tiles are recycled from one end to the other as the strip moves, so the tile
// count never grows with the chapter. The scroll position is the strip's world x: 0 on the first page,
// negative further on.
struct Game_ChapterPageScroller
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_GameObject* tilePrefab;
    VuruzEngine_Transform* content;
    VuruzEngine_Collider2D* pageCollider;
    Game_LevelTile* levelPanel;
    Game_DragToTarget* dragHandle;
    int32_t tileCount;
    VuruzEngine_Vector3 tileStart;
    float pageWidth;
    ManagedList<VuruzEngine_Transform*>* tiles; // left to right
    float pageCentring;
    int32_t pageIndex; // from 1
    int32_t settledPage;
    float nextEdge;
    float prevEdge;
    float dragRange;
    float recycleRightAt;
    float recycleLeftAt;
    int32_t chapter;
    int32_t assigned;
    int32_t levelCount;
    int32_t cursorLevel;
    int32_t maxLevel;
    int32_t firstLevel;
    int32_t lastLevel;
    int32_t nextRightLevel;
    int32_t leftmostLevel;
    VuruzEngine_Vector2 dragStart;
    VuruzEngine_Vector2 dragEnd;
    VuruzEngine_Vector2 pressPosition;
    Game_LevelLockSprite* pressedTile;
};
VO2ROD_DECLARE_CLASS(Game_ChapterPageScroller);
VO2ROD_MANAGED_TYPE(Game_ChapterPageScroller*, "ChapterPageScroller", Game_ChapterPageScroller);

// Pixels a stroke must travel to turn a page.
constexpr float kPageSwipePixels = 50.0f;
constexpr float kPageSnapSeconds = 0.55f;
constexpr float kOpenPageSeconds = 1.0f;
// Pixels the finger may wander before a tile's press feedback is cancelled.
constexpr float kTilePressSlop = 15.0f;
// The layer of the tiles' colliders.
extern const char* const kLevelTileLayer;

void ChapterPageScroller_Start(Game_ChapterPageScroller* self);
void ChapterPageScroller_OnPress(Game_ChapterPageScroller* self);
void ChapterPageScroller_OnRelease(Game_ChapterPageScroller* self);
void ChapterPageScroller_Update(Game_ChapterPageScroller* self);
// The 0-based page the strip opens on.
int32_t ChapterPageScroller_InitialIndex(Game_ChapterPageScroller* self);
