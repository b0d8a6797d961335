#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Game/LvlPairMemory.h"
#include "Game/LvlPointedItem.h"
#include "Game/LvlTwelveChoice.h"
#include "Game/MemoryCard.h"
#include "Game/PieceScriptSteps.h"
#include "Runtime/Math/ScriptingRandom.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
const char kFirstClear[] = "event level_first_clear_Level32";

template <typename T>
ScriptingArray* Refs(ScriptingClass* klass, const std::vector<T*>& items)
{
    ScriptingArray* array = scripting_array_new(klass, sizeof(void*), items.size());
    for (size_t i = 0; i < items.size(); ++i)
        *static_cast<T**>(scripting_array_element_address(array, sizeof(void*), i)) = items[i];
    return array;
}

bool Enabled(void* behaviour)
{
    return Behaviour_get_enabled(static_cast<VuruzEngine_Behaviour*>(behaviour));
}

int CountOf(const std::vector<std::string>& lines, const char* line)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class TwelveChoiceTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlTwelveChoice); }
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_LvlTwelveChoice*>(m_Level);
        std::vector<Tweens_TweenAnimation*> tweens;
        std::vector<VuruzEngine_Behaviour*> buttons;
        for (int i = 0; i < 12; ++i)
        {
            GameObject& option = NewGameObject("Option");
            tweens.push_back(NewSceneTween(option, "OptionPreview"));
            buttons.push_back(AddScript<VuruzEngine_Behaviour>(option, VO2ROD_CLASS(BehaviourTests_Runner)));
        }
        level->optionTweens = Refs(VO2ROD_CLASS(Tweens_TweenAnimation), tweens);
        level->optionButtons = Refs(VO2ROD_CLASS(VuruzEngine_Behaviour), buttons);
        level->idleTween = NewSceneTween(NewGameObject("Idle"), "OptionWin");
        level->feedbackTween = NewSceneTween(NewGameObject("Feedback"), "OptionWrong");
    }
    Game_LvlTwelveChoice* level = nullptr;
};

class PointedItemTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlPointedItem); }
    void PrepareLevel() override
    {
        *GetScriptingRandom() = Rand{7u, 11u, 13u, 17u};
        level = reinterpret_cast<Game_LvlPointedItem*>(m_Level);
        std::vector<Tweens_TweenAnimation*> tweens;
        for (int i = 0; i < 5; ++i)
        {
            GameObject& item = NewGameObject("Item");
            tweens.push_back(NewSceneTween(item, "PointedCollect"));
            buttons.push_back(AddScript<VuruzEngine_Behaviour>(item, VO2ROD_CLASS(BehaviourTests_Runner)));
        }
        level->itemTweens = Refs(VO2ROD_CLASS(Tweens_TweenAnimation), tweens);
        level->itemButtons = Refs(VO2ROD_CLASS(VuruzEngine_Behaviour), buttons);
        level->itemAngles = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Vector3), sizeof(VuruzEngine_Vector3), 5);
        level->pointerA = NewTransform("PointerA", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        level->pointerB = NewTransform("PointerB", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        level->successObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Success", false));
    }
    Game_LvlPointedItem* level = nullptr;
    std::vector<VuruzEngine_Behaviour*> buttons;
};

class PairMemoryTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlPairMemory); }
    Game_MemoryCard* NewCard(int32_t id)
    {
        GameObject& object = NewGameObject("Card");
        auto* card = AddScript<Game_MemoryCard>(object, VO2ROD_CLASS(Game_MemoryCard));
        card->main = m_Level;
        card->cardId = id;
        card->cover = Wrapper<VuruzEngine_GameObject>(NewGameObject("Cover"));
        card->input = AddScript<VuruzEngine_Behaviour>(object, VO2ROD_CLASS(BehaviourTests_Runner));
        return card;
    }
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_LvlPairMemory*>(m_Level);
        level->cards = List_New<Game_MemoryCard*>(6);
        for (int32_t id : {0, 0, 1, 1, 2, 2})
        {
            cards.push_back(NewCard(id));
            List_Add(level->cards, cards.back());
        }
        level->finalCard = NewCard(9);
        level->finalCard->opened = true;
        level->finalObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Final", false));
        level->animator = NewAnimator("pairs");
    }
    int OpenCount() const
    {
        return static_cast<int>(std::count_if(cards.begin(), cards.end(), [](Game_MemoryCard* c) { return c->opened; }));
    }
    Game_LvlPairMemory* level = nullptr;
    std::vector<Game_MemoryCard*> cards;
};
} // namespace

// Only option 12 wins, and then the level clears 5 s later; the others give the wrong feedback only.
TEST_F(TwelveChoiceTest, OnlyOptionTwelveWinsAndClearsFiveSecondsLater)
{
    for (int32_t option : {1, 11})
    {
        SCOPED_TRACE(option);
        Take();
        LvlTwelveChoice_Choose(level, option);
        EXPECT_FALSE(Enabled(*static_cast<VuruzEngine_Behaviour**>(scripting_array_element_address(level->optionButtons, sizeof(void*), 0))));
        LvlTwelveChoice_Judge(level);
        const std::vector<std::string> record = Take();
        EXPECT_EQ(1, CountOf(record, "sound OptionNo"));
        EXPECT_EQ(0, CountOf(record, "sound OptionRight"));
        EXPECT_EQ(-1, FramesUntil(kFirstClear, 90));
    }
    LvlTwelveChoice_Choose(level, 12);
    LvlTwelveChoice_Judge(level);
    EXPECT_EQ(1, CountOf(Take(), "sound OptionRight"));
    const int frames = FramesUntil(kFirstClear, 100);
    EXPECT_GE(frames, 80) << frames;
    EXPECT_LE(frames, 82) << frames;
}

// A wrong tap after four right ones brings all five items back and points at a fresh item.
TEST_F(PointedItemTest, AWrongTapAfterFourRightOnesStartsAFreshOrder)
{
    std::vector<int32_t> order;
    for (int i = 0; i < 4; ++i)
    {
        order.push_back(level->current);
        LvlPointedItem_OnItemTapped(level, level->current);
        EXPECT_FALSE(Enabled(buttons[order.back()]));
    }
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.end(), std::unique(sorted.begin(), sorted.end()));
    const int32_t last = level->current;
    EXPECT_EQ(order.end(), std::find(order.begin(), order.end(), last));
    LvlPointedItem_OnItemTapped(level, order.front());
    for (VuruzEngine_Behaviour* button : buttons)
        EXPECT_TRUE(Enabled(button));
    EXPECT_EQ(4, List_get_Count(level->remaining));
    EXPECT_EQ(-1, List_IndexOf(level->remaining, level->current));
    EXPECT_FALSE(ActiveInHierarchy(level->successObject));
}

TEST_F(PointedItemTest, FiveRightTapsClearTheLevelOneAndAHalfSecondsLater)
{
    for (int i = 0; i < 5; ++i)
        LvlPointedItem_OnItemTapped(level, level->current);
    EXPECT_TRUE(ActiveInHierarchy(level->successObject));
    const int frames = FramesUntil(kFirstClear, 40);
    EXPECT_GE(frames, 24) << frames;
    EXPECT_LE(frames, 25) << frames;
}

// A wrong second card after a found pair turns every card back (the found pair too) after 1 s, with
// every card locked until then.
TEST_F(PairMemoryTest, AWrongPairAfterAFoundOneTurnsEveryCardBackASecondLater)
{
    MemoryCard_Open(cards[0]);
    MemoryCard_Open(cards[1]);
    EXPECT_TRUE(Enabled(cards[2]->input));
    MemoryCard_Open(cards[2]);
    MemoryCard_Open(cards[4]);
    EXPECT_EQ(4, OpenCount());
    for (Game_MemoryCard* card : cards)
        EXPECT_FALSE(Enabled(card->input));
    Step(15);
    EXPECT_EQ(4, OpenCount());
    Step(2);
    EXPECT_EQ(0, OpenCount());
    for (Game_MemoryCard* card : cards)
        EXPECT_TRUE(Enabled(card->input));
}

// All pairs found: after 2 s the final card is dealt, and tapping it clears the level 2.5 s later.
TEST_F(PairMemoryTest, AllPairsBringTheFinalCardWhoseTapClearsTheLevel)
{
    for (Game_MemoryCard* card : cards)
        MemoryCard_Open(card);
    EXPECT_FALSE(level->finalStage);
    Step(33);
    EXPECT_TRUE(level->finalStage);
    EXPECT_FALSE(level->finalCard->opened);
    EXPECT_TRUE(ActiveInHierarchy(level->finalObject));
    MemoryCard_Open(level->finalCard);
    EXPECT_FALSE(Enabled(level->finalCard->input));
    const int frames = FramesUntil(kFirstClear, 60);
    EXPECT_GE(frames, 40) << frames;
    EXPECT_LE(frames, 41) << frames;
}
