/*
 * Checks the container component that sits beside a world text: how its anchor and pivot drive
 * each other, how margins are passed on to the text, and what setting a width does to its flags.
 * Each container is added to the object of a text that has already been through a rebuild, so
 * queue counts and log entries can be tied to the container.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/CorlibList.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Typeset/WorldTextFixture.h"
#include "Typeset/TextContainer.h"
#include "Typeset/UpdateManager.h"

namespace
{
class TextContainerTest : public WorldTextTest
{
protected:
    Typeset_TextContainer* NewContainer(Typeset_Typeset** text = nullptr)
    {
        GameObject* go = nullptr;
        Typeset_Typeset* made = NewWorldText("Hello", nullptr, &go);
        // Works off whatever creating the text has queued, before the container is added.
        TYP_UpdateManager_DoRebuilds(TYP_UpdateManager_get_instance());
        if (text != nullptr)
            *text = made;
        return reinterpret_cast<Typeset_TextContainer*>(AddScript(*go, VO2ROD_CLASS(Typeset_TextContainer)));
    }
};

TEST_F(TextContainerTest, AnchorsAndPivotsFollowEachOther)
{
    Typeset_TextContainer* container = NewContainer();
    struct AnchorCase
    {
        int32_t anchor;
        float x, y;
    };
    // Anchors run in rows of three from the top left, so 0 is pivot (0, 1) and 8 is (1, 0). Anchor
    // 9 comes after 8 on purpose: the pivot must go back to (0, 0) and not keep the 1.
    for (const AnchorCase& c : {AnchorCase{0, 0.0f, 1.0f}, AnchorCase{8, 1.0f, 0.0f}, AnchorCase{9, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(c.anchor);
        TextContainer_set_anchorPosition(container, c.anchor);
        EXPECT_EQ(c.x, TextContainer_get_pivot(container).x);
        EXPECT_EQ(c.y, TextContainer_get_pivot(container).y);
    }
    struct PivotCase
    {
        float x, y;
        int32_t anchor;
    };
    // The way back: the centre gives 4 and the middle of the right edge gives 5. A pivot that
    // matches none of the nine places, such as (0.3, 0.3), gives 9.
    for (const PivotCase& c : {PivotCase{0.5f, 0.5f, 4}, PivotCase{0.3f, 0.3f, 9}, PivotCase{1.0f, 0.5f, 5}})
    {
        SCOPED_TRACE(c.x);
        TextContainer_set_pivot(container, VuruzEngine_Vector2{c.x, c.y});
        EXPECT_EQ(c.anchor, TextContainer_get_anchorPosition(container));
    }
}

TEST_F(TextContainerTest, MarginsReachTheTextAndQueueIt)
{
    Typeset_Typeset* text = nullptr;
    Typeset_TextContainer* container = NewContainer(&text);
    // Adding the container may queue the text again. Emptying the queue here means the single
    // entry counted below comes from the margins.
    TYP_UpdateManager_DoRebuilds(TYP_UpdateManager_get_instance());
    TextContainer_set_margins(container, VuruzEngine_Vector4{1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_EQ(3.0f, TYP_Text_get_margin(&text->base).z);
    EXPECT_EQ(1, List_get_Count(TYP_UpdateManager_get_instance()->m_GraphicRebuildQueue));
    EXPECT_TRUE(container->m_hasChanged);
}

TEST_F(TextContainerTest, TheSameWidthStillReappliesAndStartUpSaysTheContainerCanGo)
{
    // The recorder has to exist before the container, because the message is written while the
    // container starts up.
    TestLogRecorder log;
    Typeset_TextContainer* container = NewContainer();
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_NE(std::string::npos, log.Entries().back().message.find("World Text"));
    // Both flags are set to the opposite of what is expected, so passing the width it already has
    // must really run the setter and not return early.
    container->m_hasChanged = false;
    container->m_isDefaultWidth = true;
    TextContainer_set_width(container, TextContainer_get_width(container));
    EXPECT_TRUE(container->m_hasChanged);
    EXPECT_FALSE(container->m_isDefaultWidth);
}
} // namespace
