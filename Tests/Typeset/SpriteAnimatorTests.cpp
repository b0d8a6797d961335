/*
 * Drives sprite animation on world text in two ways. The first fixture builds a one-character text
 * by hand, starts or creates animations on its animator directly, and steps them at 1/60 second,
 * reading the sprite on show back from the first texture coordinate of mesh 0. The second puts
 * sprite tags with an anim attribute through a whole regeneration and looks at the animator that
 * appears on the text's object. Sprite positions are chosen so that a coordinate can be turned
 * back into a sprite index.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Tests/Typeset/WorldTextFixture.h"
#include "Typeset/ObjectChecks.h"
#include "Typeset/Sprite.h"
#include "Typeset/SpriteAnimator.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/TextInfo.h"

namespace
{
class SpriteAnimatorTest : public WorldTextTest
{
protected:
    void SetUp() override
    {
        WorldTextTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so this one has to stop
        // by itself before it uses a half-built fixture.
        if (HasFatalFailure())
            return;
        GameObject* go = nullptr;
        m_Text = NewWorldText("a", nullptr, &go);
        Size(m_Text);
        Typeset_TYP_TextInfo* info = m_Text->base.m_textInfo;
        // The record is filled in by hand so that character 0 owns the vertices from 0 in mesh 0.
        // ShownX reads exactly that place, so a different vertex or material index here would make
        // it watch the wrong quad.
        info->characterCount = 1;
        Typeset_TYP_CharacterInfo& record = TYP_TextInfo_Characters(info)[0];
        record.vertexIndex = 0;
        record.materialReferenceIndex = 0;
        record.scale = 1.0f;
        m_Animator = reinterpret_cast<Typeset_TYP_SpriteAnimator*>(AddScript(*go, VO2ROD_CLASS(Typeset_TYP_SpriteAnimator)));
    }
    // Sprites whose x is 10 times their index, on no sheet (so uv0.x is the x itself).
    Typeset_TYP_SpriteAsset* Sheet(int32_t count)
    {
        Typeset_TYP_SpriteAsset* asset = TYP_SpriteAsset_New();
        TrackTestObject(asset, m_Made);
        asset->spriteInfoList = List_New<Typeset_TYP_Sprite*>();
        for (int32_t i = 0; i < count; ++i)
        {
            Typeset_TYP_Sprite* sprite = TYP_Sprite_New();
            // Sprite 2 gets x 20, which Run turns back into 20 / 10 = 2.
            sprite->base.x = 10.0f * static_cast<float>(i);
            sprite->base.width = sprite->base.height = 10.0f;
            sprite->base.scale = 1.0f;
            List_Add(asset->spriteInfoList, sprite);
        }
        return asset;
    }
    // Reads the first uv of mesh 0, which belongs to the first corner of character 0's quad.
    float ShownX() const
    {
        const Typeset_TYP_MeshInfo& mesh = TYP_TextInfo_Meshes(m_Text->base.m_textInfo)[0];
        return vo2rod_collections::Elements<VuruzEngine_Vector2>(mesh.uvs)[0].x;
    }
    // The sprite index shown after each frame, -1 until the first is shown.
    std::vector<int32_t> Run(Typeset_TYP_SpriteAnimation* routine, int32_t frames, bool* ended = nullptr)
    {
        std::vector<int32_t> shown;
        // Sprite 0 has x 0, so a cleared coordinate would look like sprite 0 already on show.
        // Starting from -10 makes untouched frames read as -10 / 10 = -1.
        vo2rod_collections::Elements<VuruzEngine_Vector2>(TYP_TextInfo_Meshes(m_Text->base.m_textInfo)[0].uvs)[0].x = -10.0f;
        for (int32_t i = 0; i < frames; ++i)
        {
            // A false step means the routine has finished. The result is then shorter than the
            // requested frame count, and the flag is only ever set to true here, so the caller
            // must start it at false.
            if (!TYP_SpriteAnimation_Step(routine, 1.0f / 60.0f))
            {
                if (ended != nullptr)
                    *ended = true;
                break;
            }
            shown.push_back(static_cast<int32_t>(ShownX() / 10.0f));
        }
        return shown;
    }
    // Gives the positions at which the value differs from the one before it. For example {-1, -1,
    // 0, 0, 1} gives {2, 4}, so the first appearance of a sprite counts as a change too.
    static std::vector<int32_t> Changes(const std::vector<int32_t>& shown)
    {
        std::vector<int32_t> at;
        for (size_t i = 1; i < shown.size(); ++i)
            if (shown[i] != shown[i - 1])
                at.push_back(static_cast<int32_t>(i));
        return at;
    }
    // Drops the -1 entries and repeats that follow each other, but keeps a sprite that comes back
    // later: {-1, 0, 0, 1, 0} gives {0, 1, 0}. That is what lets the tests see an animation wrap
    // round.
    static std::vector<int32_t> Distinct(const std::vector<int32_t>& shown)
    {
        std::vector<int32_t> frames;
        for (int32_t s : shown)
            if (s >= 0 && (frames.empty() || frames.back() != s))
                frames.push_back(s);
        return frames;
    }

    Typeset_Typeset* m_Text = nullptr;
    Typeset_TYP_SpriteAnimator* m_Animator = nullptr;
};

TEST_F(SpriteAnimatorTest, TenFramesASecondAtSixtyChangeTheSpriteEverySeventhFrame)
{
    // Ten frames a second is 0.1 second a sprite, or six steps of 1/60, yet the sprite is expected
    // to hold for seven steps. A change to how the routine compares or resets its elapsed time
    // shows up here first.
    Typeset_TYP_SpriteAnimation* routine = TYP_SpriteAnimator_AnimateSprite(m_Animator, 0, Sheet(4), 0, 3, 10);
    const std::vector<int32_t> shown = Run(routine, 40);
    const std::vector<int32_t> changes = Changes(shown);
    ASSERT_GE(changes.size(), 4u);
    // The loop starts at 2, so the gap between the first appearance and the first real sprite
    // change is not compared. Only the steady rhythm after it has to be seven frames.
    for (size_t i = 2; i < changes.size(); ++i)
        EXPECT_EQ(7, changes[i] - changes[i - 1]) << i;
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 0}), Distinct(shown));
}

TEST_F(SpriteAnimatorTest, RangesPlayForwardOrBackAndStayInsideTheSpriteList)
{
    struct Case
    {
        int32_t count, start, end, rate;
        std::vector<int32_t> frames;
    };
    const Case cases[] = {
        {4, 0, 3, -10, {0, 3, 2, 1, 0}}, // a negative rate wraps from start to end
        {4, -2, 1, 10, {0, 1, 0, 1, 0}}, // a start below 0 starts at 0
        {4, 2, 99, 10, {2, 3, 2, 3, 2}}, // an end past the list is its last sprite
        {4, 9, 3, -10, {3}},              // so is a start past the list
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start);
        Typeset_TYP_SpriteAnimation* routine =
            TYP_SpriteAnimator_AnimateSprite(m_Animator, 0, Sheet(c.count), c.start, c.end, c.rate);
        // 45 steps leave room for the five sprites of the longest rows at seven steps each.
        std::vector<int32_t> frames = Distinct(Run(routine, 45));
        // The animation loops, so it may show more sprites than a row lists, and the extra ones
        // are cut off. Taking the smaller size means a run that shows too few is not padded and
        // still fails the comparison. In the last row only the first sprite shown is compared.
        frames.resize(std::min(frames.size(), c.frames.size()));
        EXPECT_EQ(c.frames, frames);
    }
}

TEST_F(SpriteAnimatorTest, AnAssetWithoutSpritesEndsTheAnimation)
{
    // The range 0 to 3 is an ordinary one, so it is the empty sprite list alone that makes the
    // routine end within the five steps.
    Typeset_TYP_SpriteAnimation* routine = TYP_SpriteAnimator_AnimateSprite(m_Animator, 0, Sheet(0), 0, 3, 10);
    bool ended = false;
    Run(routine, 5, &ended);
    EXPECT_TRUE(ended);
}

TEST_F(SpriteAnimatorTest, ACharacterAlreadyAnimatingKeepsItsOneAnimationUntilAllStop)
{
    Typeset_TYP_SpriteAsset* asset = Sheet(4);
    TYP_SpriteAnimator_DoSpriteAnimation(m_Animator, 0, asset, 0, 3, 10);
    // The same character index is passed twice on purpose. Animations are kept in a dictionary,
    // and the second request must leave it with one entry.
    TYP_SpriteAnimator_DoSpriteAnimation(m_Animator, 0, asset, 0, 3, 10);
    EXPECT_EQ(1, Dictionary_get_Count(m_Animator->m_animations));
    // Stopping has to empty the dictionary as well, because a key left behind would make the
    // character look as if it were still animating.
    TYP_SpriteAnimator_StopAllAnimations(m_Animator);
    EXPECT_EQ(0, Dictionary_get_Count(m_Animator->m_animations));
}

// The sprite tag's anim attribute, through a whole regeneration of a world text.
class SpriteTagAnimationTest : public WorldTextTest
{
protected:
    // Unlike the sheets of the first fixture, these carry a material and a texture, since the
    // sprites go through a real mesh regeneration. All sprites sit at the default position because
    // these tests look at the animator and not at coordinates.
    Typeset_TYP_SpriteAsset* Sprites(int32_t count)
    {
        Typeset_TYP_SpriteAsset* asset = TYP_SpriteAsset_New();
        TrackTestObject(asset, m_Made);
        asset->base.material = MakeTypesetTestMaterial("Sprites", {}, m_Made);
        asset->spriteSheet = reinterpret_cast<VuruzEngine_Texture*>(m_Font->atlas);
        asset->spriteInfoList = List_New<Typeset_TYP_Sprite*>();
        for (int32_t i = 0; i < count; ++i)
        {
            Typeset_TYP_Sprite* sprite = TYP_Sprite_New();
            sprite->base.width = sprite->base.height = 10.0f;
            sprite->base.scale = 1.0f;
            List_Add(asset->spriteInfoList, sprite);
        }
        return asset;
    }
    // Looks for an animator on the text's own object. The test relies on a null result to tell
    // that a plain sprite tag did not bring one into being.
    static Typeset_TYP_SpriteAnimator* AnimatorOn(Typeset_Typeset* text)
    {
        return reinterpret_cast<Typeset_TYP_SpriteAnimator*>(
            typeset_objects::FindOn(text, VO2ROD_CLASS(Typeset_TYP_SpriteAnimator)));
    }
};

// The key in the animations is the index of the character the tag places, not of the tag in the
// source. In the first row 'a' is character 0, so the sprite is 1; in the second nothing comes
// before it, so it is 0.
TEST_F(SpriteTagAnimationTest, AnAnimatedSpriteTagAnimatesTheCharacterItPlaces)
{
    const struct
    {
        const char* content;
        int32_t animated; // character index, -1 for no animator at all
    } cases[] = {
        {"a<sprite anim=\"0,2,10\">b", 1},
        {"<sprite anim=\"1,2,5\">", 0},
        {"a<sprite=1>b", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.content);
        Typeset_Typeset* text = NewWorldText(c.content);
        // The asset has to be assigned before the forced update, which is when the tag is resolved
        // against it.
        text->base.m_spriteAsset = Sprites(3);
        // A second regeneration stops the first one's animations and starts them again.
        for (int32_t pass = 0; pass < 2; ++pass)
        {
            Typeset_ForceMeshUpdate(text);
            Typeset_TYP_SpriteAnimator* animator = AnimatorOn(text);
            if (c.animated < 0)
            {
                EXPECT_EQ(nullptr, animator);
                continue;
            }
            ASSERT_NE(nullptr, animator);
            EXPECT_EQ(&text->base, animator->m_TextComponent);
            // The count must be 1 on the second pass as well. Two would mean that the earlier
            // animation had survived the regeneration.
            EXPECT_EQ(1, Dictionary_get_Count(animator->m_animations));
            EXPECT_TRUE(Dictionary_ContainsKey(animator->m_animations, c.animated));
            EXPECT_EQ(animator, TYP_Text_get_spriteAnimator(&text->base));
        }
    }
}
} // namespace
