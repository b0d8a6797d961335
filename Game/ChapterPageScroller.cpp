/*
 * Follows one number, the distance the strip has scrolled, with two trackers. One keeps a pair of
 * page edges and steps the page index when the distance crosses an edge; the other keeps a pair of
 * thresholds and carries an end tile to the far end with a new level. Start sets up both and has
 * to run before the frame update, which reads the tile list and the edges. Press and release stop
 * or start the strip's tweens and settle the page, while the frame update follows wherever the
 * strip goes.
 */
#include "Game/ChapterPageScroller.h"
#include <algorithm>
#include <cmath>
#include "Game/AllPictureData.h"
#include "Game/DragToTarget.h"
#include "Game/GameBootstrap.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/LevelLockSprite.h"
#include "Game/LevelTile.h"
#include "Game/PointerInput.h"
#include "Game/SceneLoader.h"
#include "Game/SwipeDetector.h"
#include "Game/TouchDispatcher.h"
#include "Game/TouchQuery.h"
#include "Platform/Tweens/Ease.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/CoreModule/GameObjectGeneric.h"
#include "VuruzEngine/CoreModule/LayerMask.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"
#include "VuruzEngine/Physics2DModule/Physics2D.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_Transform*, "VuruzEngine.Transform", VuruzEngine_Transform);
VO2ROD_MANAGED_TYPE(VuruzEngine_GameObject*, "VuruzEngine.GameObject", VuruzEngine_GameObject);

const char* const kLevelTileLayer = "LevelTile";

namespace
{
VuruzEngine_Transform* Own(Game_ChapterPageScroller* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
}

// The result is null for a tile without the lock component, so each caller tests it before use.
Game_LevelLockSprite* LockOf(VuruzEngine_Transform* tile)
{
    return Component_GetComponent<Game_LevelLockSprite>(reinterpret_cast<VuruzEngine_Component*>(tile));
}

VuruzEngine_Vector2 Pointer()
{
    const VuruzEngine_Vector3 p = PointerInput_get_ScreenPosition(PointerInput_get_Instance());
    return VuruzEngine_Vector2{p.x, p.y};
}

// The level shown is firstLevel + pageIndex - 1, which equals cursorLevel because both counters
// step together: with firstLevel 21, page 3 shows level 23. It has to run after the index has
// changed, or the panel keeps the previous page's level.
void RefreshPanel(Game_ChapterPageScroller* self)
{
    if (self->levelPanel != nullptr)
        LevelTile_Fill(self->levelPanel, self->firstLevel + self->pageIndex - 1);
}

// Edges, page index and level cursor move as one step. Page p lies within half a width of (p - 1)
// * pageWidth, so with a width of 10 the step from page 1 to page 2 turns the edges -5 and 5 into
// 5 and 15. On the last level nothing changes, however far the strip is pulled.
void PageOn(Game_ChapterPageScroller* self)
{
    if (self->cursorLevel == self->maxLevel)
        return;
    self->nextEdge += self->pageWidth;
    self->prevEdge += self->pageWidth;
    ++self->pageIndex;
    ++self->cursorLevel;
    RefreshPanel(self);
}

// Mirrors PageOn and stops at the first level. Whatever one of them updates the other has to undo,
// or the edges and the index drift apart.
void PageBack(Game_ChapterPageScroller* self)
{
    if (self->cursorLevel == self->firstLevel)
        return;
    self->nextEdge -= self->pageWidth;
    self->prevEdge -= self->pageWidth;
    --self->pageIndex;
    --self->cursorLevel;
    RefreshPanel(self);
}

void ShiftTile(VuruzEngine_Transform* tile, float dx)
{
    VuruzEngine_Vector3 local = Transform_get_localPosition(tile);
    local.x += dx;
    Transform_set_localPosition(tile, local);
}

// Callers make sure a tile is pressed. Clearing the pointer keeps the distance check in
// HandleTilePress from releasing the same tile a second time.
void ReleasePressedTile(Game_ChapterPageScroller* self)
{
    LevelLockSprite_Release(self->pressedTile);
    self->pressedTile = nullptr;
}

// Holds at most one pressed tile across frames. The steps run as begin, end, then distance, so a
// touch that begins and ends within one frame still gets its press followed by its release.
void HandleTilePress(Game_ChapterPageScroller* self)
{
    Game_PointerInput* pointer = PointerInput_get_Instance();
    VuruzEngine_Camera* camera = Camera_get_main();
    if (TouchQuery_BeganIgnoringBlock(pointer) && camera != nullptr)
    {
        const int32_t layer = LayerMask_NameToLayer(scripting_string_new(kLevelTileLayer));
        const VuruzEngine_Ray ray = Camera_ScreenPointToRay(camera, PointerInput_get_ScreenPosition(pointer));
        // Layer 8 gives the mask 256. A negative number, for a layer that was not found, gives
        // mask 0 instead of a shift by a negative count, which C++ leaves undefined; the test
        // below then ignores the hit.
        VuruzEngine_RaycastHit2D hit =
            Physics2D_GetRayIntersection(ray, kTouchRayDistance, layer >= 0 ? 1 << layer : 0);
        if (layer >= 0 && RaycastHit2D_get_collider(&hit) != nullptr)
        {
            // A collider without a tile behind it is no press.
            if (Game_LevelLockSprite* tile =
                    LockOf(reinterpret_cast<VuruzEngine_Transform*>(RaycastHit2D_get_transform(&hit))))
            {
                self->pressPosition = Pointer();
                self->pressedTile = tile;
                LevelLockSprite_Press(tile);
            }
        }
    }
    if (TouchQuery_EndedIgnoringBlock(pointer) && self->pressedTile != nullptr)
        ReleasePressedTile(self);
    if (self->pressedTile != nullptr)
    {
        // The distance is measured from where the press began, not from the last frame, so slow
        // movement adds up. A finger 9 across and 12 down is exactly 15 away and keeps the press;
        // 12 across and 16 down is 20 and ends it.
        const VuruzEngine_Vector2 now = Pointer();
        if (std::hypot(now.x - self->pressPosition.x, now.y - self->pressPosition.y) > kTilePressSlop)
            ReleasePressedTile(self);
    }
}

void ChapterPageScroller_ctor(Game_ChapterPageScroller* self)
{
    self->tileCount = 5;
    self->pageIndex = 1;
}
} // namespace

void ChapterPageScroller_Start(Game_ChapterPageScroller* self)
{
    AllPictureData* table = AllPictureData_get_Instance();
    self->chapter = GameBootstrap_Require()->currentChapter;
    self->firstLevel = AllPictureData_FirstLevelOfChapter(table, self->chapter);
    self->levelCount = AllPictureData_LevelCountOfChapter(table, self->chapter);
    self->lastLevel = AllPictureData_LastLevelOfChapter(table, self->chapter);
    self->cursorLevel = self->firstLevel;
    // A last level of 0 makes the chapter a single page: the drag range becomes 0 and PageOn
    // returns at once.
    self->maxLevel = self->lastLevel != 0 ? self->lastLevel : self->firstLevel;
    self->nextRightLevel = self->leftmostLevel = self->firstLevel;
    self->pageIndex = 1;
    self->nextEdge = 0.5f * self->pageWidth;
    self->prevEdge = -0.5f * self->pageWidth;
    // With five tiles, a width of 10 and tileStart.x at 0, the tile at 0 jumps to 50 once the
    // distance passes 20. The left threshold stays one width below the right one, so no position
    // can satisfy both.
    self->recycleRightAt = 2.0f * self->pageWidth;
    self->recycleLeftAt = self->pageWidth;

    // tileCount has to stay fixed from here on: the frame update takes assigned == tileCount to
    // mean that the leftmost tile already shows the first level.
    self->tiles = List_New<VuruzEngine_Transform*>(self->tileCount);
    VuruzEngine_Transform* own = Own(self);
    for (int32_t i = 0; i < self->tileCount; ++i)
    {
        auto* tile = EngineObject_Instantiate<VuruzEngine_GameObject>(self->tilePrefab, own);
        auto* transform = reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(tile));
        VuruzEngine_Vector3 at = self->tileStart;
        at.x += static_cast<float>(i) * self->pageWidth;
        Transform_set_localPosition(transform, at);
        List_Add(self->tiles, transform);
        // nextRightLevel names the level the next tile on the right will show, so it is used first
        // and stepped afterwards. With firstLevel 1 and five tiles it ends at 6, with assigned at
        // 5.
        if (Game_LevelLockSprite* lock = LockOf(transform))
            LevelLockSprite_Setup(lock, self->nextRightLevel);
        ++self->assigned;
        ++self->nextRightLevel;
    }

    // Eight levels at a width of 10 give a range of 70, so the handle may move between -70 and 0.
    self->dragRange = self->pageWidth * static_cast<float>(self->maxLevel - self->firstLevel);
    if (self->dragHandle != nullptr)
    {
        DragToTarget_SetClampEnabled(self->dragHandle, true);
        DragToTarget_SetClamp(self->dragHandle, -self->dragRange, 0.0f, 0.0f, 0.0f);
    }
    RefreshPanel(self);

    const int32_t index = ChapterPageScroller_InitialIndex(self);
    // The opening page counts as settled: else the first stroke after opening could only snap.
    self->settledPage = index + 1;
    // The frame update walks the page index along as the strip moves.
    if (index != 0)
        Tweens_MoveX(own, -(self->pageWidth * static_cast<float>(index)), kOpenPageSeconds);
}

int32_t ChapterPageScroller_InitialIndex(Game_ChapterPageScroller* self)
{
    Game_SceneLoader* loader = SceneLoader_Require();
    // The request is used up on reading, so a later opening goes by the player's progress again.
    if (loader->returnPending)
    {
        loader->returnPending = false;
        return loader->returnIndex;
    }
    AllPictureData* table = AllPictureData_get_Instance();
    // With this flag set, progress is ignored and the strip opens on the chapter's last level.
    if (GameFlags_get_NoAnalyticsNoLocks())
        return AllPictureData_IndexInChapter(table, self->lastLevel);
    const int32_t cleared = AllPictureData_LastClearedLevelOfChapter(table, self->chapter);
    if (cleared == 0)
        return 0;
    // The page after the last cleared level, unless that was the chapter's last.
    return AllPictureData_IndexInChapter(table, cleared) + (cleared != self->lastLevel ? 1 : 0);
}

// Stops a snap still running on the strip, which would otherwise pull against the finger.
// settledPage is left alone, because the release compares against the page settled before this
// stroke.
void ChapterPageScroller_OnPress(Game_ChapterPageScroller* self)
{
    self->dragStart = Pointer();
    Tweens_Kill(reinterpret_cast<ScriptingObject*>(self->content));
}

// Picks the page first and then tweens to it. A stroke too short for a swipe leaves the index as
// it is, so the strip slides back to the page it was on.
void ChapterPageScroller_OnRelease(Game_ChapterPageScroller* self)
{
    self->dragEnd = Pointer();
    // A stroke that already carried the strip to another page only snaps.
    if (self->pageIndex == self->settledPage)
    {
        const int32_t direction = SwipeDetector_DirectionWithThreshold(
            self->dragStart.x, self->dragStart.y, self->dragEnd.x, self->dragEnd.y, kPageSwipePixels);
        if (direction == kSwipeLeft)
            PageOn(self);
        else if (direction == kSwipeRight)
            PageBack(self);
    }
    // Pages count from 1 and the first one sits at 0: with a width of 10, page 3 gives -20.
    const VuruzEngine_Vector3 page{-(self->pageWidth * static_cast<float>(self->pageIndex - 1)), 0.0f, 0.0f};
    Tweens_Move(self->content, page, kPageSnapSeconds)->SetEase(kEaseOutSine);
    self->settledPage = self->pageIndex;
}

void ChapterPageScroller_Update(Game_ChapterPageScroller* self)
{
    HandleTilePress(self);
    // The strip moves towards negative x, while edges and thresholds count upwards, so the sign is
    // dropped here. With a positive width the first page's left edge is negative and is never
    // reached.
    const float x = std::fabs(Transform_get_position(self->content).x);
    if (self->pageCollider != nullptr)
    {
        VuruzEngine_Vector2 offset = Collider2D_get_offset(self->pageCollider);
        offset.x = x;
        Collider2D_set_offset(self->pageCollider, offset);
    }
    // Each call steps at most one page on, so a strip that jumps several widths catches up over
    // the following frames.
    if (x >= self->nextEdge)
        PageOn(self);
    if (x <= self->prevEdge)
        PageBack(self);
    // Gives 1 in the middle of a page and 0 at its edges. On page 2 with a width of 10 the edges
    // are 5 and 15: a distance of 10 gives 1, and 6 gives 0.2. Clamping covers a strip pulled past
    // the last page, and the test on half avoids dividing by zero.
    const float half = 0.5f * self->pageWidth;
    const float toEdge = std::min(x - self->prevEdge, self->nextEdge - x);
    self->pageCentring = half > 0.0f ? std::max(0.0f, std::min(1.0f, toEdge / half)) : 0.0f;

    const int32_t count = List_get_Count(self->tiles);
    const float span = self->pageWidth * static_cast<float>(count);
    if (x > self->recycleRightAt)
    {
        // The right end already shows the chapter's last level. Returning skips nothing, since the
        // left threshold is lower and could not match either.
        if (self->assigned == self->levelCount)
            return;
        self->recycleRightAt += self->pageWidth;
        self->recycleLeftAt += self->pageWidth;
        VuruzEngine_Transform* tile = List_get_Item(self->tiles, 0);
        List_RemoveAt(self->tiles, 0);
        // Moving by the full span puts the tile one width beyond the old last one. The list
        // changes in the same way, so that index 0 remains the leftmost tile.
        ShiftTile(tile, span);
        List_Add(self->tiles, tile);
        if (Game_LevelLockSprite* lock = LockOf(tile))
            LevelLockSprite_Setup(lock, self->nextRightLevel);
        ++self->assigned;
        ++self->nextRightLevel;
        ++self->leftmostLevel;
    }
    if (x < self->recycleLeftAt && self->assigned != self->tileCount)
    {
        self->recycleRightAt -= self->pageWidth;
        self->recycleLeftAt -= self->pageWidth;
        VuruzEngine_Transform* tile = List_get_Item(self->tiles, count - 1);
        List_RemoveAt(self->tiles, count - 1);
        ShiftTile(tile, -span);
        List_Insert(self->tiles, 0, tile);
        // The counters step back before the setup, unlike on the right: leftmostLevel names the
        // level already shown there, and the incoming tile needs the one before it.
        --self->assigned;
        --self->nextRightLevel;
        --self->leftmostLevel;
        if (Game_LevelLockSprite* lock = LockOf(tile))
            LevelLockSprite_Setup(lock, self->leftmostLevel);
    }
}

// Registers fields and methods with the scripting runtime under these names. A field's type string
// has to agree with its member in the struct.
VO2ROD_CLASS_BEGIN(Game_ChapterPageScroller, VUZ_GAME_IMAGE, "", "ChapterPageScroller",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    const uint32_t own = kFieldAttrPrivate;
    VO2ROD_FIELD(tilePrefab, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(content, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(pageCollider, "VuruzEngine.Collider2D", pub);
    VO2ROD_FIELD(levelPanel, "LevelTile", pub);
    VO2ROD_FIELD(dragHandle, "DragToTarget", pub);
    VO2ROD_FIELD(tileCount, "System.Int32", pub);
    VO2ROD_FIELD(tileStart, "VuruzEngine.Vector3", pub);
    VO2ROD_FIELD(pageWidth, "System.Single", pub);
    VO2ROD_FIELD(tiles, "System.Collections.Generic.List`1<VuruzEngine.Transform>", own);
    VO2ROD_FIELD(pageCentring, "System.Single", own);
    VO2ROD_FIELD(pageIndex, "System.Int32", own);
    VO2ROD_FIELD(settledPage, "System.Int32", own);
    VO2ROD_FIELD(nextEdge, "System.Single", own);
    VO2ROD_FIELD(prevEdge, "System.Single", own);
    VO2ROD_FIELD(dragRange, "System.Single", own);
    VO2ROD_FIELD(recycleRightAt, "System.Single", own);
    VO2ROD_FIELD(recycleLeftAt, "System.Single", own);
    VO2ROD_FIELD(chapter, "System.Int32", own);
    VO2ROD_FIELD(assigned, "System.Int32", own);
    VO2ROD_FIELD(levelCount, "System.Int32", own);
    VO2ROD_FIELD(cursorLevel, "System.Int32", own);
    VO2ROD_FIELD(maxLevel, "System.Int32", own);
    VO2ROD_FIELD(firstLevel, "System.Int32", own);
    VO2ROD_FIELD(lastLevel, "System.Int32", own);
    VO2ROD_FIELD(nextRightLevel, "System.Int32", own);
    VO2ROD_FIELD(leftmostLevel, "System.Int32", own);
    VO2ROD_FIELD(dragStart, "VuruzEngine.Vector2", own);
    VO2ROD_FIELD(dragEnd, "VuruzEngine.Vector2", own);
    VO2ROD_FIELD(pressPosition, "VuruzEngine.Vector2", own);
    VO2ROD_FIELD(pressedTile, "LevelLockSprite", own);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", ChapterPageScroller_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", ChapterPageScroller_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", ChapterPageScroller_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnPress", ChapterPageScroller_OnPress, "System.Void", "", api);
    VO2ROD_METHOD("OnRelease", ChapterPageScroller_OnRelease, "System.Void", "", api);
VO2ROD_CLASS_END()
