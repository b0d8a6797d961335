/*
 * Tests two picture levels in a built scene: one where rubbing off a cover passes four stages, and
 * one where mixed paints must match a row of target colours. Each fixture's PrepareLevel fills in
 * the fields that the level expects from its scene. The rub tests then play the progress meter by
 * invoking its handler with a share, while the colour tests walk through paint, stir, drop and
 * check in that order. Delays are measured in frames, 16 to the second, and the clear is seen as a
 * recorded event.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Game/DragToTarget.h"
#include "Game/LvlColourMix.h"
#include "Game/MainRoutineStarter.h"
#include "Game/LvlRubReveal.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"
#include "Game/PaintMaskCanvas.h"
#include "Game/PieceScriptSteps.h"
#include "Game/RevealCanvasParts.h"
#include "Game/RevealProgressMeter.h"
#include "Game/RevealSpriteSetup.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
// The rub level over a reveal prefab whose parts never start (the prefab and its copies stay
// inactive), so the test reports the measured share itself.
class RubRevealTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlRubReveal); }
    // Sets only the scene's references. The level fills meter, mask and canvasInstance itself from
    // its copy of the prefab, which is why the tests read them from the level.
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_LvlRubReveal*>(m_Level);
        GameObject& prefab = NewGameObject("RevealCanvas", false);
        // Must come before the cover is set below, which looks this renderer up on the prefab.
        AddComponent(prefab, &TypeRecords::SpriteRenderer, nullptr, nullptr);
        auto* parts = AddScript<Game_RevealCanvasParts>(prefab, VO2ROD_CLASS(Game_RevealCanvasParts));
        parts->setup = AddScript<Game_RevealSpriteSetup>(prefab, VO2ROD_CLASS(Game_RevealSpriteSetup));
        parts->mask = AddScript<Game_PaintMaskCanvas>(prefab, VO2ROD_CLASS(Game_PaintMaskCanvas));
        parts->meter = AddScript<Game_RevealProgressMeter>(prefab, VO2ROD_CLASS(Game_RevealProgressMeter));
        parts->cover = Wrapper<VuruzEngine_SpriteRenderer>(*prefab.QueryComponent<SpriteRenderer>());
        level->canvasPrefab = Wrapper<VuruzEngine_GameObject>(prefab);
        level->stageRoot = Wrapper<VuruzEngine_GameObject>(NewGameObject("Stage"));
        level->successObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Success", false));
        level->animator = NewAnimator("reveal");
        // Only the first picture starts active. The test keeps the same four pointers in its own
        // array to check which one shows.
        level->stages = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GameObject), sizeof(void*), 4);
        for (uintptr_t i = 0; i < 4; ++i)
            *static_cast<VuruzEngine_GameObject**>(scripting_array_element_address(level->stages, sizeof(void*), i)) =
                stages[i] = Wrapper<VuruzEngine_GameObject>(NewGameObject("Picture", i == 0));
    }
    void Report(float share)
    {
        // The meter is read from the level on each call, because each new stage brings a new
        // canvas with its own meter. A kept pointer would go on reporting to the old one.
        RevealProgressMeter_FractionHandler_Invoke(
            reinterpret_cast<Game_RevealProgressMeter_FractionHandler*>(level->meter->progressChanged), share);
        // One frame, so that what the report causes has run before the test looks.
        Step();
    }
    static int Rubs(const std::vector<std::string>& record)
    {
        return static_cast<int>(std::count(record.begin(), record.end(), "sound RubScratch"));
    }
    Game_LvlRubReveal* level = nullptr;
    VuruzEngine_GameObject* stages[4] = {};
};
} // namespace

// 0.80 of the cover is exactly the threshold, which a stage must pass; every change of the share rubs.
TEST_F(RubRevealTest, AShareOfExactlyTheThresholdKeepsTheStageAndAShareAboveItMovesOn)
{
    ASSERT_NE(nullptr, level->meter);
    // Empties the record so that the counts below start from zero.
    Take();
    // The same share twice gives one rub: the first report moves it from 0 to 0.8, the second
    // changes nothing.
    Report(0.8f);
    Report(0.8f);
    EXPECT_FALSE(level->stageDone);
    EXPECT_TRUE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(level->mask)));
    EXPECT_EQ(1, Rubs(Take()));

    // A little over the threshold ends the stage at once and switches the mask off, while the
    // picture changes only after the fade.
    Report(0.81f);
    EXPECT_TRUE(level->stageDone);
    EXPECT_FALSE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(level->mask)));
    EXPECT_EQ(1, Rubs(Take()));
    // Remembered before the fade replaces it, and only compared afterwards, never used as an
    // object.
    VuruzEngine_GameObject* firstCanvas = level->canvasInstance;
    // 30 frames are 1.875 s, enough for the 24 that the fade takes.
    Step(30); // the cover's 1.5 s fade
    EXPECT_EQ(1, level->stage);
    EXPECT_FALSE(level->stageDone);
    EXPECT_EQ(0.0f, level->percent);
    EXPECT_FALSE(ActiveInHierarchy(stages[0]));
    EXPECT_TRUE(ActiveInHierarchy(stages[1]));
    EXPECT_NE(firstCanvas, level->canvasInstance);
    // The stage's fresh canvas reports to the level; the old one no longer does.
    Report(0.5f);
    // The share is kept as a percentage, so 0.5 becomes 50.
    EXPECT_EQ(50.0f, level->percent);
}

// The fourth stage's fade finishes the level: success shown, the trigger, the clear 6 s later.
TEST_F(RubRevealTest, TheFourthStageClearsTheLevelSixSecondsAfterItsCoverFaded)
{
    // Passes the first three stages, each with a report over the threshold and enough frames for
    // its fade.
    for (int stage = 0; stage < 3; ++stage)
    {
        Report(0.9f);
        Step(30);
    }
    EXPECT_EQ(3, level->stage);
    EXPECT_FALSE(ActiveInHierarchy(level->successObject));
    Report(0.9f);
    // 1.5 s of fade, then 6 s of waiting, at 16 frames a second.
    const int frames = FramesUntil("event level_first_clear_Level32", 140);
    EXPECT_TRUE(ActiveInHierarchy(level->successObject));
    // 7.5 s are 120 frames, with one frame of leeway either way. If the event never came, the
    // negative result would fail here.
    EXPECT_GE(frames, 119) << frames;
    EXPECT_LE(frames, 121) << frames;
}

namespace
{
// These two take the place of the engine's calls for as long as the fixture lives and do nothing,
// as the splashes have no part in what is checked.
void IgnoreStartColor(ScriptingObject*, void*) {}
void IgnorePlay(ScriptingObject*, ScriptingBool) {}

// The colour level with its bowl, blob and picture; the splashes are bare particle systems whose
// engine calls are answered here.
class ColourMixTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlColourMix); }
    VuruzEngine_SpriteRenderer* NewView(const char* name, bool active)
    {
        VuruzEngine_SpriteRenderer* view = NewSprite(name);
        SetActive(GameObjectOf(view), active);
        return view;
    }
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_LvlColourMix*>(m_Level);
        // A new array holds zeros, so setting only the first entry gives the targets 4 and then 0.
        level->targets = scripting_array_new(VO2ROD_CLASS(System_Int32), sizeof(int32_t), 2);
        *static_cast<int32_t*>(scripting_array_element_address(level->targets, sizeof(int32_t), 0)) = 4;
        level->blob = NewView("Blob", false);
        // The native object behind the blob's wrapper, needed because AddScript takes a
        // GameObject.
        GameObject& blob = *static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(GameObjectOf(level->blob))));
        drag = AddScript<Game_DragToTarget>(blob, VO2ROD_CLASS(Game_DragToTarget));
        drag->target = NewTransform("Home", VuruzEngine_Vector3{5.0f, 0.0f, 0.0f});
        level->picture = NewView("Picture", false);
        level->swatch = NewView("Swatch", true);
        GameObject& bowl = NewGameObject("Bowl");
        level->bowlSlots = AddScript<Game_ChildSlots>(bowl, VO2ROD_CLASS(Game_ChildSlots));
        // An empty array rather than null: the bowl exists but offers no slots.
        level->bowlSlots->slots = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), 0);
        level->splashA = reinterpret_cast<VuruzEngine_ParticleSystem*>(NewBare(VO2ROD_CLASS(VuruzEngine_ParticleSystem), "splashA"));
        level->splashB = reinterpret_cast<VuruzEngine_ParticleSystem*>(NewBare(VO2ROD_CLASS(VuruzEngine_ParticleSystem), "splashB"));
        level->mixSplash = reinterpret_cast<VuruzEngine_ParticleSystem*>(NewBare(VO2ROD_CLASS(VuruzEngine_ParticleSystem), "mix"));
        level->stirring = Wrapper<VuruzEngine_GameObject>(NewGameObject("Stirring", false));
        level->idle = Wrapper<VuruzEngine_GameObject>(NewGameObject("Idle"));
        level->successObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Success", false));
        level->inputGate = AddScript<VuruzEngine_Behaviour>(bowl, VO2ROD_CLASS(BehaviourTests_Runner));
        level->paintPrefabs = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GameObject), sizeof(void*), 4);
        for (uintptr_t i = 0; i < 4; ++i)
            *static_cast<VuruzEngine_GameObject**>(scripting_array_element_address(level->paintPrefabs, sizeof(void*), i)) =
                Wrapper<VuruzEngine_GameObject>(NewGameObject("Paint", false));
        // All ten colours stay zero; the tests compare colour numbers, not the colours themselves.
        level->colours = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Color), sizeof(VuruzEngine_Color), 10);
        picture = NewTransform("Canvas", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    }
    // Paints in, stirred, the blob painted onto the picture, and the painting's end.
    void PaintWith(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            LvlColourMix_AddPaint(level, scripting_string_new(key));
        LvlColourMix_StartMix(level);
        // Started by hand because the stirring object carries no script in this fixture. The test
        // that adds a starter to it leaves this call out.
        MonoBehaviour_StartCoroutine(&level->base.base, LvlColourMix_Mix(level));
        Step(10);
        // A fatal failure here leaves only this helper, so the calling test goes on to its next
        // line.
        ASSERT_TRUE(ActiveInHierarchy(GameObjectOf(level->blob)));
        // Stands for the player letting go of the blob over the picture; the level answers by
        // hiding the blob.
        VuruzEvent1_Invoke(&drag->dropped->base, reinterpret_cast<ScriptingObject*>(picture));
        EXPECT_FALSE(ActiveInHierarchy(GameObjectOf(level->blob)));
        LvlColourMix_CheckResult(level);
    }
    ScopedInternalCallSlot<Binding::ParticleSystem_MainModule_SetStartColor> m_StartColor{&IgnoreStartColor};
    ScopedInternalCallSlot<Binding::ParticleSystem_Play> m_Play{&IgnorePlay};
    Game_LvlColourMix* level = nullptr;
    Game_DragToTarget* drag = nullptr;
    VuruzEngine_Transform* picture = nullptr;
};
} // namespace

// A mismatch keeps the target and gives the used paint back; the last target's match clears the level
// 1 s later and gives nothing back.
TEST_F(ColourMixTest, AMismatchKeepsTheTargetAndTheLastMatchClearsWithoutRespawning)
{
    // A alone mixes to colour 0, which is not the first target 4. The round leaves no used paint
    // and no mixed colour, and the input gate is open for another try.
    PaintWith({"A"});
    EXPECT_EQ(4, level->currentTarget);
    EXPECT_EQ(0, List_get_Count(level->usedPaints));
    EXPECT_EQ(kColourMixNone, level->mixedColour);
    EXPECT_TRUE(Behaviour_get_enabled(level->inputGate));

    // These three together make colour 4, so the position moves to 1 and the next target is 0.
    PaintWith({"C", "B", "A"});
    EXPECT_EQ(1, level->targetPosition);
    EXPECT_EQ(0, level->currentTarget);

    // Now A alone is right, and with no target left the used paint stays in the list.
    PaintWith({"A"});
    EXPECT_TRUE(ActiveInHierarchy(level->successObject));
    EXPECT_EQ(1, List_get_Count(level->usedPaints));
    const int frames = FramesUntil("event level_first_clear_Level32", 30);
    // 1 s is 16 frames, with one more allowed.
    EXPECT_GE(frames, 16) << frames;
    EXPECT_LE(frames, 17) << frames;
}

// The mix runs from the stirring object each time a stir shows it, not only the first time.
TEST_F(ColourMixTest, EveryStirRunsTheMixFromTheStirringObject)
{
    // The starter goes onto the inactive stirring object, so it can act only when a stir shows
    // that object.
    GameObject& stirring =
        *static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(level->stirring)));
    auto* starter = AddScript<Game_MainRoutineStarter>(stirring, VO2ROD_CLASS(Game_MainRoutineStarter));
    starter->main = &level->base;
    for (int round = 0; round < 2; ++round)
    {
        // B alone mixes to colour 1. No coroutine is started here, so a visible blob proves that
        // the starter ran the mix.
        LvlColourMix_AddPaint(level, scripting_string_new("B"));
        LvlColourMix_StartMix(level);
        Step(10);
        EXPECT_TRUE(ActiveInHierarchy(GameObjectOf(level->blob))) << "stir " << round;
        EXPECT_EQ(1, level->mixedColour) << "stir " << round;
        // The mix has to hide the stirring object again, or the next stir would find it already
        // showing and the starter would get no new start.
        EXPECT_FALSE(ActiveInHierarchy(level->stirring)) << "stir " << round;
        // Hides the blob, so that the second round cannot pass on the first round's blob.
        LvlColourMix_Discard(level);
        EXPECT_FALSE(ActiveInHierarchy(GameObjectOf(level->blob))) << "stir " << round;
    }
}
