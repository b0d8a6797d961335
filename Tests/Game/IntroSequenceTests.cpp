/*
 * Drives the intro on the fixture's clock and checks its page changes, the reveal step that waits
 * for a painted mask, the camera size on several screens, and the exception raised by a reference
 * left unset. NewIntro builds the scene with its pages in the order Shown reads them, runs one
 * frame so that the scripts start, and drops what that recorded. The tests then call the scripts
 * directly and let time pass with Step, so a number of frames stands for a delay.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Game/CameraAspectFit.h"
#include "Game/ChapterButton.h"
#include "Game/GameFlags.h"
#include "Game/IntroRevealStep.h"
#include "Game/IntroSequence.h"
#include "Game/PaintMaskCanvas.h"
#include "Game/RevealProgressMeter.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Game/LevelFlowFixture.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
typedef std::vector<std::string> Lines;

class IntroSequenceTest : public LevelFlowFixture
{
protected:
    // Adds the script to the object and returns its managed side seen as T. T and klass must name
    // the same class, because the cast checks nothing.
    template <typename T> T* Script(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(Load(gameObject, klass)));
    }
    VuruzEngine_GameObject* Page(const char* name, bool active)
    {
        GameObject& page = NewGameObject(name, active);
        // The position here follows the order of the Page calls in NewIntro: 0 to 4 are the pages,
        // 5 is extra and 6 is the blocker. Shown and the blocker check depend on that order.
        m_Pages.push_back(&page);
        return reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&page));
    }
    // Which of page1 ... page5 and extra are active, as a string of 0 and 1.
    std::string Shown() const
    {
        std::string shown;
        for (size_t i = 0; i < 6; ++i)
            shown += m_Pages[i]->IsActive() ? '1' : '0';
        return shown;
    }
    Game_IntroSequence* NewIntro()
    {
        BuildScene("Prologue");
        GameObject& holder = NewGameObject("Intro");
        Game_IntroSequence* intro = Script<Game_IntroSequence>(holder, VO2ROD_CLASS(Game_IntroSequence));
        intro->page1 = Page("Page1", true);
        intro->page2 = Page("Page2", false);
        intro->page3 = Page("Page3", false);
        intro->page4 = Page("Page4", false);
        intro->page5 = Page("Page5", false);
        intro->extra = Page("Extra", true);
        intro->blocker = Page("Blocker", false);
        Step();
        TakeRecord();
        return intro;
    }

    std::vector<GameObject*> m_Pages;
};
} // namespace

TEST_F(IntroSequenceTest, PagesSwitchAfterTheirDelayAndTheFifthRequestFinishes)
{
    Game_IntroSequence* intro = NewIntro();
    // Read as page1 to page5 and then extra: 010001 is page 2 with extra, 001000 is page 3 alone,
    // and 000011 is page 5 with extra.
    const char* const after[] = {"010001", "001000", "000101", "000011"};
    for (int request = 0; request < 4; ++request)
    {
        IntroSequence_ShowNextPage(intro, 0.5f);
        EXPECT_TRUE(m_Pages[6]->IsActive()) << "the blocker goes up at once";
        // The delay of 0.5 s is 8 frames of 1/16 s. Six frames make 0.375 s, so the earlier page
        // must still be up; three more make 0.5625 s, just past the delay.
        Step(6);
        EXPECT_EQ(request == 0 ? "100001" : after[request - 1], Shown()) << "before the delay of request " << request;
        Step(3);
        EXPECT_EQ(after[request], Shown()) << "request " << request;
    }
    // Showing the last page does not finish the intro: both flags hold their first-run values
    // until a fifth request.
    EXPECT_TRUE(GameFlags_get_FirstRun());
    EXPECT_FALSE(GameFlags_get_ChapterUnlockPending());

    IntroSequence_ShowNextPage(intro, 0.5f);
    EXPECT_EQ(5, intro->step);
    EXPECT_FALSE(GameFlags_get_FirstRun());
    EXPECT_TRUE(GameFlags_get_ChapterUnlockPending());
    EXPECT_TRUE(m_Bootstrap->menuHighlightPending);
    Step(9);
    EXPECT_EQ("000011", Shown()) << "finishing switches no page";
    // With the nine frames above this makes 45 frames, or 2.8125 s, without a load. Four more make
    // 49 frames, or 3.0625 s, by which time the chapter menu has been asked for.
    Step(36);
    for (const std::string& line : TakeRecord())
        EXPECT_NE("load ChapterMenu", line) << "2.8 s after the finish";
    Step(4);
    const Lines record = TakeRecord();
    EXPECT_NE(record.end(), std::find(record.begin(), record.end(), "load ChapterMenu"));
}

TEST_F(IntroSequenceTest, TheRevealStepAdvancesOnlyAboveEightyPercentAndAfterTheFingerLifts)
{
    Game_IntroSequence* intro = NewIntro();
    GameObject& holder = NewGameObject("Reveal");
    // A surface without a renderer or a rect: the mask follows pointers and draws nothing.
    auto* mask = Script<Game_PaintMaskCanvas>(holder, VO2ROD_CLASS(Game_PaintMaskCanvas));
    mask->surface = reinterpret_cast<VuruzEngine_Transform*>(GetOrCreateScriptingWrapper(holder.QueryComponent<Transform>()));
    // Off: it would measure on a device this scene does not have; the step only listens to it.
    auto* meter = reinterpret_cast<Game_RevealProgressMeter*>(
        GetOrCreateScriptingWrapper(Load(holder, VO2ROD_CLASS(Game_RevealProgressMeter), false)));
    meter->mask = mask;
    auto* step = Script<Game_IntroRevealStep>(holder, VO2ROD_CLASS(Game_IntroRevealStep));
    step->intro = intro;
    step->mask = mask;
    step->meter = meter;
    // The step starts listening in its first frame, so the meter's delegate can be checked only
    // after it.
    Step();
    ASSERT_NE(nullptr, meter->progressChanged) << "the step listens to the meter";
    // The red byte 204 is exactly 80 percent.
    IntroRevealStep_OnProgress(step, 204.0f / 255.0f);
    // 204 / 255 is 0.8, which gives 80, and the limit itself must not count as reached. 205 / 255
    // gives about 80.4 and passes.
    EXPECT_EQ(80.0f, step->percent);
    Step(2);
    EXPECT_EQ(0, intro->step);

    IntroRevealStep_OnProgress(step, 205.0f / 255.0f);
    // One pointer slot marked as down is enough to hold the step back, although the percentage is
    // already over the limit.
    vo2rod_collections::Elements<bool>(mask->activeSlots)[3] = true;
    Step(2);
    EXPECT_EQ(0, intro->step) << "a finger is still painting";
    vo2rod_collections::Elements<bool>(mask->activeSlots)[3] = false;
    Step();
    EXPECT_EQ(1, intro->step);
    EXPECT_TRUE(step->done);
    EXPECT_FALSE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(mask))) << "the mask stops";
    // The percentage is still over 80 and no finger is down, so these frames would advance the
    // intro again if the step did not remember that it is done.
    Step(4);
    EXPECT_EQ(1, intro->step) << "once";
}

namespace
{
// The slots take plain functions, which cannot capture a case of the test, so the screen size
// reaches them through these two variables.
int32_t s_ScreenWidth = 0;
int32_t s_ScreenHeight = 0;
int32_t ScreenWidth()
{
    return s_ScreenWidth;
}
int32_t ScreenHeight()
{
    return s_ScreenHeight;
}
} // namespace

TEST_F(IntroSequenceTest, CameraFitWidensNarrowScreensOnly)
{
    ScopedInternalCallSlot<Binding::Screen_get_width> width(&ScreenWidth);
    ScopedInternalCallSlot<Binding::Screen_get_height> height(&ScreenHeight);
    // 5.38 holds from a ratio of 1.77 upwards. 2048 x 1536 has the ratio 1.3333, so the size grows
    // to 5.38 * 1.77 / 1.3333, about 7.14, which keeps the visible width. 1770 x 1000 sits exactly
    // on the limit and stays at 5.38.
    const struct
    {
        int32_t width, height;
        float size;
    } cases[] = {{2048, 1536, 5.38f * 1.77f / (2048.0f / 1536.0f)}, {2532, 1170, 5.38f}, {1920, 1080, 5.38f},
                 {1770, 1000, 5.38f}};
    for (const auto& c : cases)
    {
        // The size must be set before Step, because the camera's script reads it in the frame that
        // follows. Each case gets a new camera, so no earlier fit is carried over.
        s_ScreenWidth = c.width;
        s_ScreenHeight = c.height;
        GameObject& holder = NewGameObject("Camera");
        AddComponent(holder, &TypeRecords::Camera, nullptr, nullptr);
        Load(holder, VO2ROD_CLASS(Game_CameraAspectFit));
        Step();
        EXPECT_NEAR(c.size, holder.QueryComponent<Camera>()->GetOrthographicSize(), 1e-4f) << c.width << "x" << c.height;
    }
    // Ties the formula used for the expected size to a written-out number, 7.142 against 7.14.
    EXPECT_NEAR(7.14f, 5.38f * 1.77f / (2048.0f / 1536.0f), 0.01f);
}

// A reference the scene left unset fails its first use with the managed null reference, which the
// message dispatch logs, instead of reaching native code through a null object.
TEST_F(IntroSequenceTest, AnUnsetReferenceOfTheIntroOrAChapterButtonRaisesTheNullReference)
{
    Game_IntroSequence* intro = NewIntro();
    // Each row names a class, a method to invoke, and a function that gives the object just enough
    // state to reach the unset reference. An empty function means that a fresh object already
    // fails.
    const struct
    {
        const char* what;
        ScriptingClassPtr klass;
        const char* method;
        std::function<void(ScriptingObject*)> unset;
    } cases[] = {
        {"the intro's restartable tween", VO2ROD_CLASS(Game_IntroSequence), "Restart", [](ScriptingObject*) {}},
        {"the reveal step's meter", VO2ROD_CLASS(Game_IntroRevealStep), "Start", [](ScriptingObject*) {}},
        {"the reveal step's mask", VO2ROD_CLASS(Game_IntroRevealStep), "Update",
         [](ScriptingObject* object) { reinterpret_cast<Game_IntroRevealStep*>(object)->percent = 90.0f; }},
        {"the reveal step's intro", VO2ROD_CLASS(Game_IntroRevealStep), "Update",
         [this](ScriptingObject* object) {
             // 90 percent passes the limit and the mask is supplied, so the intro is the reference
             // left to fail. The Step gives the mask its first frame before Update asks it
             // anything.
             auto* step = reinterpret_cast<Game_IntroRevealStep*>(object);
             step->percent = 90.0f;
             GameObject& holder = NewGameObject("Mask");
             step->mask = Script<Game_PaintMaskCanvas>(holder, VO2ROD_CLASS(Game_PaintMaskCanvas));
             Step();
         }},
        {"the chapter button's button", VO2ROD_CLASS(Game_ChapterButton), "MakeInteractable",
         [](ScriptingObject*) {}},
    };
    for (const auto& c : cases)
    {
        // The object is inactive and its script is loaded switched off, so the frame run inside an
        // unset function cannot call the script before the invocation below does.
        GameObject& holder = NewGameObject(c.what, false);
        ScriptingObject* object = GetOrCreateScriptingWrapper(Load(holder, c.klass, false));
        c.unset(object);
        ScriptingExceptionPtr exception = nullptr;
        // Invoked by name, the method hands its exception back through the last argument, where
        // its class can be checked, instead of passing through the message dispatch.
        scripting_method_invoke(scripting_class_get_method_from_name(c.klass, c.method, 0), object, nullptr,
                                &exception);
        ASSERT_NE(nullptr, exception) << c.what;
        EXPECT_STREQ("NullReferenceException",
                     scripting_class_get_name(scripting_object_get_class(reinterpret_cast<ScriptingObject*>(exception))))
            << c.what;
    }
    EXPECT_EQ(0, intro->step);
}
