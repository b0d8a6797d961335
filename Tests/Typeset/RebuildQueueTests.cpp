/*
 * Checks the order, the handling of duplicates and the cleanup of two text rebuild queues by
 * reading the log that the test texts leave behind. A test registers texts, runs a queue and
 * compares the logged pairs of id and stage. Two of the tests go through a table of function
 * pointers, so both queues must keep the same rules; the others use the world-space queue, run
 * directly or by an engine event. The log lives on between the steps of a test, so it is cleared
 * before a run whose entries are compared.
 */
#include <gtest/gtest.h>
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Typeset/TextObjectFixture.h"
#include "Typeset/UpdateManager.h"
#include "Typeset/UpdateRegistry.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/RenderPipeline.h"

namespace
{
// A pair is the text's id and the stage it was rebuilt for: 0 comes from the layout queue, 3 from
// the graphic queue.
typedef std::vector<std::pair<int32_t, int32_t>> Log;

// The two queues differ only in what they hold and which engine event runs them.
struct Queues
{
    const char* name;
    bool (*layout)(Typeset_TYP_Text*);
    bool (*graphic)(Typeset_TYP_Text*);
    void (*unregister)(Typeset_TYP_Text*);
    void (*run)();
};

// Lambdas without captures convert to plain function pointers, so one table can hold both kinds.
// The canvas registry takes a ScriptingObject, hence the casts.
const Queues kQueues[] = {
    {"world-space texts", &TYP_UpdateManager_RegisterTextElementForLayoutRebuild,
     &TYP_UpdateManager_RegisterTextElementForGraphicRebuild, &TYP_UpdateManager_UnRegisterTextElementForRebuild,
     [] { TYP_UpdateManager_DoRebuilds(TYP_UpdateManager_get_instance()); }},
    {"canvas elements",
     [](Typeset_TYP_Text* t) { return TYP_UpdateRegistry_RegisterCanvasElementForLayoutRebuild(reinterpret_cast<ScriptingObject*>(t)); },
     [](Typeset_TYP_Text* t) { return TYP_UpdateRegistry_RegisterCanvasElementForGraphicRebuild(reinterpret_cast<ScriptingObject*>(t)); },
     [](Typeset_TYP_Text* t) { TYP_UpdateRegistry_UnRegisterCanvasElementForRebuild(reinterpret_cast<ScriptingObject*>(t)); },
     [] { TYP_UpdateRegistry_PerformUpdateForCanvasRendererObjects(TYP_UpdateRegistry_get_instance()); }},
};

class RebuildQueueTest : public TextObjectTest
{
};

TEST_F(RebuildQueueTest, ATextQueuedTwiceIsRebuiltOnceAndLayoutComesFirst)
{
    for (const Queues& q : kQueues)
    {
        SCOPED_TRACE(q.name);
        Typeset_TYP_Text* text = NewText();
        Rebuilds().clear();
        // The graphic is registered before the layout, so the expected order of 0 before 3 can
        // only come from the run itself. A false answer means the text was already in that queue.
        EXPECT_TRUE(q.graphic(text));
        EXPECT_FALSE(q.graphic(text));
        EXPECT_TRUE(q.layout(text));
        EXPECT_FALSE(q.layout(text));
        q.run();
        EXPECT_EQ((Log{{IdOf(text), 0}, {IdOf(text), 3}}), Rebuilds());
        // The run emptied both queues and their ids.
        Rebuilds().clear();
        q.run();
        EXPECT_TRUE(Rebuilds().empty());
        EXPECT_TRUE(q.graphic(text));
        // Takes out the entry accepted just above, so the run that follows has nothing to log.
        q.unregister(text);
        q.run();
        EXPECT_TRUE(Rebuilds().empty());
    }
}

TEST_F(RebuildQueueTest, AGraphicQueuedFromAnotherTextsLayoutRunsInTheSameRun)
{
    Typeset_TYP_Text* first = NewText("first");
    Typeset_TYP_Text* second = NewText("second");
    // While the first text is laid out it registers the second for graphics. The run must
    // therefore read the graphic queue after the layouts are done, or the second text would wait
    // for another run.
    reinterpret_cast<TypesetTextTests_Text*>(first)->queueForGraphicsDuringLayout = second;
    Rebuilds().clear();
    TYP_UpdateManager_RegisterTextElementForLayoutRebuild(first);
    TYP_UpdateManager_DoRebuilds(TYP_UpdateManager_get_instance());
    EXPECT_EQ((Log{{IdOf(first), 0}, {IdOf(second), 3}}), Rebuilds());
}

TEST_F(RebuildQueueTest, ADestroyedQueuedTextIsSkippedAndDropped)
{
    for (const Queues& q : kQueues)
    {
        SCOPED_TRACE(q.name);
        GameObject* gone = nullptr;
        Typeset_TYP_Text* destroyed = NewText("gone", &gone);
        Typeset_TYP_Text* kept = NewText("kept");
        q.graphic(destroyed);
        q.graphic(kept);
        // The text dies between being queued and the run, and the one queued behind it must still
        // be rebuilt.
        DestroyObjectChecked(gone, false);
        Rebuilds().clear();
        q.run();
        EXPECT_EQ((Log{{IdOf(kept), 3}}), Rebuilds());
        Rebuilds().clear();
        q.run();
        EXPECT_TRUE(Rebuilds().empty());
    }
}

TEST_F(RebuildQueueTest, TheCameraPreCullRunsTheWorldSpaceQueues)
{
    Typeset_TYP_Text* text = NewText();
    TYP_UpdateManager_RegisterTextElementForGraphicRebuild(text);
    Rebuilds().clear();
    Camera_FireOnPreCull(nullptr);
    EXPECT_EQ((Log{{IdOf(text), 3}}), Rebuilds());
}

// The frame's begin-frame event runs them as well, with no camera to cull.
TEST_F(RebuildQueueTest, TheBeginFrameEventRunsTheWorldSpaceQueuesWithNoCamera)
{
    Typeset_TYP_Text* text = NewText();
    TYP_UpdateManager_RegisterTextElementForGraphicRebuild(text);
    Rebuilds().clear();
    // With no camera present, no camera's pre-cull can account for the rebuild logged below.
    ASSERT_EQ(0, Camera_get_allCamerasCount());
    RenderPipeline_InvokeBeginFrameRendering();
    EXPECT_EQ((Log{{IdOf(text), 3}}), Rebuilds());
    Rebuilds().clear();
    RenderPipeline_InvokeBeginFrameRendering();
    EXPECT_TRUE(Rebuilds().empty());
}
} // namespace
