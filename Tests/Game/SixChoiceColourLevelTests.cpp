#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/PieceScriptSteps.h"
#include "Game/SceneListTypes.h"
#include "Game/SixChoiceColourLevel.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemMinMaxGradient.h"

namespace
{
typedef std::vector<std::string> Lines;

VuruzEngine_Color s_StartColour;

void RecordStartColour(ScriptingObject*, void* gradient)
{
    s_StartColour = static_cast<VuruzEngine_ParticleSystem_MinMaxGradient*>(gradient)->m_ColorMax;
}

std::string Trigger(size_t row)
{
    return std::string("trigger ") + g_SixChoiceColourLiterals.Text(row);
}

// Five two-way steps whose right candidate is on the right where the side flag is set; the holders
// report kinds 0 (left), 1 (centre) and 2 (right). Colour i has red i / 10; the default is black.
class SixChoiceColourTest : public ControllerSceneFixture
{
protected:
    static constexpr int kTwoWay = 5;
    static constexpr bool kSwapped[kTwoWay] = {false, true, false, true, false};

    void SetUp() override
    {
        ControllerSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        level = BuildController<Game_SixChoiceColourLevel>(VO2ROD_CLASS(Game_SixChoiceColourLevel));
        level->sideFlags = scripting_array_new(scripting_class_from_full_name("System.Boolean"), sizeof(bool), kTwoWay);
        level->correctObjects = List_New<VuruzEngine_GameObject*>();
        std::vector<void*> wrong;
        for (int i = 0; i < kTwoWay; ++i)
        {
            *static_cast<bool*>(scripting_array_element_address(level->sideFlags, sizeof(bool), i)) = kSwapped[i];
            correct.push_back(&NewGameObject("Correct", false));
            List_Add(level->correctObjects, Managed(*correct.back()));
            this->wrong.push_back(&NewGameObject("Wrong", false));
            wrong.push_back(Managed(*this->wrong.back()));
        }
        level->wrongObjects = ObjectArray(VO2ROD_CLASS(VuruzEngine_GameObject), wrong);
        level->spritesA = ObjectArray(VO2ROD_CLASS(VuruzEngine_Sprite), std::vector<void*>(kTwoWay, nullptr));
        level->spritesB = ObjectArray(VO2ROD_CLASS(VuruzEngine_Sprite), std::vector<void*>(kTwoWay, nullptr));
        level->stepColours = scripting_array_new(scripting_class_from_full_name("VuruzEngine.Color"),
                                                 sizeof(VuruzEngine_Color), kSixChoiceSteps);
        for (int i = 0; i < kSixChoiceSteps; ++i)
            *static_cast<VuruzEngine_Color*>(scripting_array_element_address(
                level->stepColours, sizeof(VuruzEngine_Color), i)) = VuruzEngine_Color{i / 10.0f, 1.0f, 1.0f, 1.0f};
        level->defaultColour = VuruzEngine_Color{0.0f, 0.0f, 0.0f, 1.0f};
        start = &NewGameObject("Start", false);
        level->startObject = Managed(*start);
        endA = &NewGameObject("EndA");
        endB = &NewGameObject("EndB", false);
        level->endObjectA = Managed(*endA);
        level->endObjectB = Managed(*endB);
        reaction = &NewComponentObject("Reaction", "Animator");
        level->reactionAnimator = Wrapper<VuruzEngine_Animator>(*reaction->QueryComponentByType(&TypeRecords::Animator));
        level->tinted = Wrapper<VuruzEngine_SpriteRenderer>(
            *NewComponentObject("Tinted", "SpriteRenderer").QueryComponent<SpriteRenderer>());
        level->particles = reinterpret_cast<VuruzEngine_ParticleSystem*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_ParticleSystem)));
        Game_FaceTile** holders[] = {&level->leftHolder, &level->centreHolder, &level->rightHolder};
        for (int kind = 0; kind < 3; ++kind)
        {
            GameObject& holderObject = NewComponentObject("Holder", "SpriteRenderer");
            Game_FaceTile* holder = AddScript<Game_FaceTile>(holderObject, VO2ROD_CLASS(Game_FaceTile));
            holder->view = Wrapper<VuruzEngine_SpriteRenderer>(*holderObject.QueryComponent<SpriteRenderer>());
            holder->level = &level->base;
            holder->slot = kind;
            *holders[kind] = holder;
        }
        Step();
        TakeRecord();
    }
    GameObject& NewComponentObject(const char* name, const char* component)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", component, nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    // A tap on the holder, then the reveal and the next step's display, as the scene's relays follow it.
    void Choose(Game_FaceTile* holder)
    {
        FaceTile_Tap(holder);
        SixChoiceColourLevel_Reveal(level);
        SixChoiceColourLevel_ShowStep(level);
    }
    Game_FaceTile* HolderOf(int mode)
    {
        return level->leftHolder->value == mode ? level->leftHolder : level->rightHolder;
    }
    // From the opening choice through the five two-way steps, the right one on each except `wrongAt`.
    void PlayRound(int wrongAt = -1)
    {
        Choose(level->centreHolder);
        for (int c = 0; c < kTwoWay; ++c)
        {
            EXPECT_EQ(kSwapped[c] ? kSixChoiceWrong : kSixChoiceRight, level->leftHolder->value) << c;
            EXPECT_FLOAT_EQ((c + 1) / 10.0f, s_StartColour.r);
            Choose(HolderOf(c == wrongAt ? kSixChoiceWrong : kSixChoiceRight));
        }
    }
    static std::string Shown(const std::vector<GameObject*>& objects)
    {
        std::string shown;
        for (GameObject* object : objects)
            shown += object->IsActive() ? '1' : '0';
        return shown;
    }

    Game_SixChoiceColourLevel* level = nullptr;
    std::vector<GameObject*> correct, wrong;
    GameObject *start = nullptr, *endA = nullptr, *endB = nullptr, *reaction = nullptr;
    ScopedInternalCallSlot<Binding::ParticleSystem_MainModule_SetStartColor> startColour{&RecordStartColour};
};
constexpr bool SixChoiceColourTest::kSwapped[];

// Six choices with every two-way one right: the sixth reveal solves and swaps the end objects, and
// the next display hides the reaction and clears 3 s later. The triggers follow the holders' kinds.
TEST_F(SixChoiceColourTest, FiveRightChoicesAfterTheOpeningClearTheLevel)
{
    SixChoiceColourLevel_ShowStep(level);
    EXPECT_EQ(kSixChoiceRight, level->centreHolder->value);
    PlayRound();
    EXPECT_EQ("11111", Shown(correct));
    EXPECT_EQ("00000", Shown(wrong));
    EXPECT_TRUE(start->IsActive());
    EXPECT_FALSE(endA->IsActive());
    EXPECT_TRUE(endB->IsActive());
    EXPECT_FALSE(reaction->IsActive());
    Lines triggers{Trigger(kSixChoiceTrigger2)};
    for (bool swapped : kSwapped)
        triggers.push_back(Trigger(swapped ? kSixChoiceTrigger4 : kSixChoiceTrigger1));
    EXPECT_EQ(triggers, TakeRecord());
    EXPECT_EQ(48, FramesUntilCleared(60));
}

// A wrong two-way choice still counts to the sixth step, which then shows the retry: the question in
// the centre, the default colour, and a reveal that hides everything shown before the next round.
TEST_F(SixChoiceColourTest, AWrongChoiceEndsTheRoundInARetry)
{
    PlayRound(2);
    EXPECT_EQ("11011", Shown(correct));
    EXPECT_EQ(0, level->step);
    EXPECT_EQ(kSixChoiceQuestion, level->centreHolder->value);
    EXPECT_FLOAT_EQ(0.0f, s_StartColour.r);
    EXPECT_FLOAT_EQ(0.0f, SpriteRenderer_get_color(level->tinted).g);
    EXPECT_EQ(Trigger(kSixChoiceTrigger5), TakeRecord().back());

    Choose(level->centreHolder);
    EXPECT_EQ(0, level->step);
    EXPECT_EQ("00000" "00000", Shown(correct) + Shown(wrong));
    EXPECT_FALSE(start->IsActive());
    EXPECT_EQ(kSixChoiceRight, level->centreHolder->value); // the idle face again

    // The centre's question chosen mid-round starts over the same way.
    Choose(level->centreHolder);
    Choose(HolderOf(kSixChoiceRight));
    TakeRecord();
    FaceTile_Tap(level->centreHolder);
    EXPECT_EQ(0, level->step);
    EXPECT_EQ((Lines{Trigger(kSixChoiceTrigger3), Trigger(kSixChoiceTrigger2)}), TakeRecord());
    SixChoiceColourLevel_Reveal(level);
    EXPECT_EQ("00000", Shown(correct));

    SixChoiceColourLevel_ShowStep(level);
    PlayRound();
    EXPECT_TRUE(endB->IsActive());
    EXPECT_EQ(48, FramesUntilCleared(60));
}
} // namespace
