#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "Game/ChapterPageScroller.h"
#include "Game/LevelLockSprite.h"
#include "Game/LevelTile.h"
#include "Game/ProgressStore.h"
#include "Game/SceneLoader.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Game/LevelFlowFixture.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
constexpr float kPageWidth = 10.0f;
const int kFinger = 0;

// The level selection scene of chapter 1: the strip (its own transform is the content), its tile
// prefab and the level panel.
class LevelPagesTest : public LevelFlowFixture
{
protected:
    template <typename T> T* Add(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(Load(gameObject, klass)));
    }
    void BuildPages(int32_t clearedUpTo, int32_t returnIndex = -1)
    {
        BuildRoot(kLevelSelectionScene);
        for (int32_t level = 1; level <= clearedUpTo; ++level)
            ProgressStore_SetLevelState(ProgressStore_get_Instance(), level, true, kLevelFieldCleared);
        if (returnIndex >= 0)
            SceneLoader_RequestReturnToPage(m_Loader, returnIndex);
        GameObject& prefab = NewGameObject("Tile");
        Add<Game_LevelLockSprite>(prefab, VO2ROD_CLASS(Game_LevelLockSprite));
        GameObject& panel = NewGameObject("Panel");
        m_Panel = Add<Game_LevelTile>(panel, VO2ROD_CLASS(Game_LevelTile));
        GameObject& strip = NewGameObject("Strip");
        m_Strip = &strip;
        m_Scroller = Add<Game_ChapterPageScroller>(strip, VO2ROD_CLASS(Game_ChapterPageScroller));
        m_Scroller->tilePrefab = reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&prefab));
        m_Scroller->content =
            reinterpret_cast<VuruzEngine_Transform*>(GetOrCreateScriptingWrapper(strip.GetTransformPtr()));
        m_Scroller->levelPanel = m_Panel;
        m_Scroller->pageWidth = kPageWidth;
        m_Panel->scroller = m_Scroller;
    }
    float StripX() const { return Transform_get_position(m_Scroller->content).x; }
    // True when one of the tiles sits under the page (from 0).
    bool TileOnPage(int32_t index) const
    {
        const int32_t count = List_get_Count(m_Scroller->tiles);
        for (int32_t i = 0; i < count; ++i)
            if (Transform_get_localPosition(List_get_Item(m_Scroller->tiles, i)).x == kPageWidth * index)
                return true;
        return false;
    }
    static void Touch(int32_t phase, float x)
    {
        TouchEvent event = {};
        event.deviceTouch = &kFinger;
        event.phase = phase;
        event.positionX = x;
        event.positionY = 300.0f;
        event.tapCount = 1;
        GetTouchTable().AddEvent(event);
        GetTouchTable().Commit();
    }
    // A sideways stroke from x = 400 by dx pixels, pressed and released between frames.
    void Stroke(float dx)
    {
        Touch(0, 400.0f);
        ChapterPageScroller_OnPress(m_Scroller);
        Step();
        Touch(3, 400.0f + dx);
        ChapterPageScroller_OnRelease(m_Scroller);
    }
    void Reset()
    {
        GetTouchTable().ResetTouchTable();
        ProgressStore_Reset(ProgressStore_get_Instance());
        ClearScene();
        Restart();
    }

    GameObject* m_Strip = nullptr;
    Game_ChapterPageScroller* m_Scroller = nullptr;
    Game_LevelTile* m_Panel = nullptr;
};
} // namespace

// The strip opens after the last cleared level, on the last level when all are cleared, and on the
// page the player came back from whatever is cleared. It gets there over a second and the page index
// walks along; five tiles are enough, recycled so that one sits under the page shown.
TEST_F(LevelPagesTest, TheStripOpensAfterTheLastClearedLevelOrOnThePageThePlayerCameBackFrom)
{
    struct Case
    {
        int32_t clearedUpTo;
        int32_t returnIndex; // -1: none pending
        int32_t index;
    };
    const Case cases[] = {{0, -1, 0}, {4, -1, 4}, {15, -1, 14}, {2, 6, 6}, {15, 6, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("cleared to " + std::to_string(c.clearedUpTo) + ", back to " + std::to_string(c.returnIndex));
        BuildPages(c.clearedUpTo, c.returnIndex);
        Step();
        EXPECT_EQ(1, m_Panel->levelId);
        if (c.index != 0)
        {
            Step(8);
            EXPECT_GT(StripX(), -kPageWidth * c.index);
        }
        Step(40);
        EXPECT_EQ(-kPageWidth * c.index, StripX());
        EXPECT_EQ(c.index + 1, m_Scroller->pageIndex);
        EXPECT_EQ(c.index + 1, m_Panel->levelId);
        EXPECT_EQ(5, List_get_Count(m_Scroller->tiles));
        EXPECT_EQ(5, static_cast<int>(static_cast<Transform*>(m_Strip->GetTransformPtr())->GetChildrenCount()));
        EXPECT_TRUE(TileOnPage(c.index));
        EXPECT_FALSE(m_Loader->returnPending);
        Reset();
    }
}

// 40 pixels are short of a swipe: the strip only snaps back. 60 pixels to the left turn one page,
// and the snap takes 0.55 s.
TEST_F(LevelPagesTest, ASixtyPixelLeftSwipeTurnsOnePageAndAFortyPixelOneNone)
{
    BuildPages(0);
    Step(2);
    Stroke(-40.0f);
    Step(12);
    EXPECT_EQ(1, m_Scroller->pageIndex);
    EXPECT_EQ(0.0f, StripX());

    Stroke(-60.0f);
    Step(8);
    EXPECT_GT(StripX(), -kPageWidth);
    EXPECT_LT(StripX(), -0.9f * kPageWidth);
    Step(2);
    EXPECT_EQ(-kPageWidth, StripX());
    EXPECT_EQ(2, m_Scroller->pageIndex);
    EXPECT_EQ(2, m_Scroller->settledPage);
    EXPECT_EQ(2, m_Panel->levelId);
}
