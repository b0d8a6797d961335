/*
 * Tests how sprites find their atlas by tag. Loading a tagged sprite that has no atlas puts it on
 * a waiting list and queues its tag; the early update step then requests the queued tags, and
 * registering an atlas binds the sprites that wait for its tag. The managed request call is
 * replaced by RecordRequest, and s_Listening decides whether it answers as if someone listened.
 */
#include <string>
#include <vector>
#include "Runtime/Graphics/SpriteAtlas.h"
#include "Runtime/Graphics/SpriteAtlasManager.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Tests/Runtime/Graphics/Sprite/SpriteTestSupport.h"

namespace
{
std::vector<std::string> s_Requested;
bool s_Listening = false;

// The result says whether anyone listened. After false the tag stays pending, after true it leaves
// the queue.
bool RecordRequest(const char* tag, const char*, bool& raised)
{
    raised = false;
    if (s_Listening)
        s_Requested.push_back(tag);
    return s_Listening;
}

// Counts the notifications from the sprite it is attached to.
class CountingUser : public SpriteUser
{
public:
    void OnSpriteRenderDataChanged() override { ++changed; }
    void OnSpriteDestroyed() override { ++destroyed; }
    int changed = 0;
    int destroyed = 0;
};
} // namespace

class SpriteAtlasTest : public SpriteTest
{
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        ResetSpriteAtlasManager();
        SpriteAtlasManager::SetManagedCalls(SpriteAtlasManagedCalls{&RecordRequest, nullptr});
        s_Requested.clear();
        s_Listening = false;
    }
    void TearDown() override
    {
        SpriteAtlasManager::SetManagedCalls(SpriteAtlasManagedCalls{nullptr, nullptr});
        ResetSpriteAtlasManager();
        SpriteTest::TearDown();
    }

    // The sprite has no texture of its own, so one found on it later came from an atlas. guid[0]
    // is the same for all of these sprites and key alone tells them apart.
    Sprite& TaggedSprite(const char* tag, int64_t key)
    {
        Sprite& sprite = NewObject<Sprite>();
        sprite.Initialize(nullptr, Rectf{0, 0, 16, 16}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                          Vector4f(0, 0, 0, 0), false, 100, -1, nullptr, nullptr, false);
        sprite.SetAtlasTags({core::string(tag)});
        SpriteRenderDataKey k;
        k.guid[0] = 7;
        k.second = key;
        sprite.SetRenderDataKey(k);
        return sprite;
    }

    static void RunLoopStep()
    {
        // Goes through the player loop slot and not straight to the manager, so a step that was
        // not registered fails here too.
        PlayerLoopStepFunction step = GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_SpriteAtlasManagerUpdate];
        ASSERT_NE(nullptr, step);
        step();
    }
};

TEST_F(SpriteAtlasTest, CanBindToNeedsTheSpritesKey)
{
    SpriteAtlas& atlas = NewObject<SpriteAtlas>();
    Sprite& packed = TaggedSprite("a", 1);
    Sprite& other = TaggedSprite("a", 2);
    // An entry under the sprite's key is what counts. The other sprite has the same tag but a
    // different key, and is refused.
    atlas.GetRenderDataMap()[packed.GetRenderDataKey()] = SpriteAtlasData();
    EXPECT_TRUE(atlas.CanBindTo(&packed));
    EXPECT_FALSE(atlas.CanBindTo(&other));
    EXPECT_FALSE(atlas.CanBindTo(nullptr));
}

TEST_F(SpriteAtlasTest, UnmatchedTagIsRequestedAtTheNextUpdateAndRegistrationBindsWaitingSprites)
{
    Sprite& first = TaggedSprite("ui", 1);
    Sprite& second = TaggedSprite("ui", 2);
    CountingUser user;
    user.AttachToSprite(first);
    first.AwakeFromLoad(kAwakeFromLoadDidLoad);
    second.AwakeFromLoad(kAwakeFromLoadDidLoad);
    SpriteAtlasManager& manager = GetSpriteAtlasManager();
    // Two sprites with one tag make a single request but two waiting sprites.
    ASSERT_EQ(1u, manager.GetPendingRequests().size());
    ASSERT_NE(nullptr, manager.GetWaitingSprites("ui"));
    EXPECT_EQ(2u, manager.GetWaitingSprites("ui")->size());

    // s_Listening is still false, so the request goes unanswered: it is logged and the tag stays
    // pending.
    RunLoopStep();
    EXPECT_EQ(1u, CountLogged("SpriteAtlasManager.atlasRequested wasn't listened to while ui requested."));
    EXPECT_EQ(1u, manager.GetPendingRequests().size());

    Texture2D& atlasTexture = AlphaTexture(8, 8, [](int32_t, int32_t) { return true; });
    SpriteAtlas& atlas = NewObject<SpriteAtlas>();
    atlas.SetTag("ui");
    for (Sprite* s : {&first, &second})
    {
        SpriteAtlasData data;
        data.texture = PPtr<Texture2D>(&atlasTexture);
        data.textureRect = Rectf{1, 2, 3, 4};
        atlas.GetRenderDataMap()[s->GetRenderDataKey()] = data;
    }
    // Registration binds the waiting sprites at once, so the tag and the render data have to be in
    // the atlas before this call.
    manager.InvokeAtlasRegistered(atlas.GetInstanceID());
    for (Sprite* s : {&first, &second})
    {
        EXPECT_EQ(atlas.GetInstanceID(), s->GetSpriteAtlas().GetInstanceID());
        EXPECT_EQ(atlasTexture.GetInstanceID(), s->GetRenderData().texture.GetInstanceID());
        EXPECT_FLOAT_EQ(3, s->GetRenderData().textureRect.width);
    }
    // The user is attached to the first sprite alone, and one binding notifies it once.
    EXPECT_EQ(1, user.changed);
    EXPECT_EQ(nullptr, manager.GetWaitingSprites("ui"));
}

TEST_F(SpriteAtlasTest, PendingTagsAreRequestedInByteOrderOnce)
{
    Sprite& b = TaggedSprite("b", 1);
    Sprite& a = TaggedSprite("a", 2);
    Sprite& b2 = TaggedSprite("b", 3);
    for (Sprite* s : {&b, &a, &b2})
        s->AwakeFromLoad(kAwakeFromLoadDidLoad);
    s_Listening = true;
    RunLoopStep();
    // The tags were queued as b, a, b and come out sorted, with the duplicate merged.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), s_Requested);
    EXPECT_TRUE(GetSpriteAtlasManager().GetPendingRequests().empty());
    // A request that was listened to has left the queue, so a second step asks for nothing.
    RunLoopStep();
    EXPECT_EQ(2u, s_Requested.size());
}

TEST_F(SpriteAtlasTest, SeveralMatchingAtlasesWarnAndTakeTheLowestId)
{
    SpriteAtlas& one = NewObject<SpriteAtlas>();
    one.SetTag("a");
    SpriteAtlas& two = NewObject<SpriteAtlas>();
    two.SetTag("b");
    SpriteAtlasManager& manager = GetSpriteAtlasManager();
    manager.InvokeAtlasRegistered(two.GetInstanceID());
    manager.InvokeAtlasRegistered(one.GetInstanceID());
    Sprite& sprite = NewObject<Sprite>();
    sprite.SetName("hero");
    sprite.SetAtlasTags({core::string("a"), core::string("b")});
    SpriteAtlas* found = manager.FindAtlasForSprite(sprite.GetInstanceID());
    // Nothing is assumed about which of the two objects has the lower ID; the expected atlas and
    // the tag order in the warning both follow from this value.
    const int32_t lowest = std::min(one.GetInstanceID(), two.GetInstanceID());
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(lowest, found->GetInstanceID());
    // The warning lists the tags by atlas ID and not in the sprite's own order, with a comma after
    // each one.
    const std::string tags = lowest == one.GetInstanceID() ? "a,b," : "b,a,";
    EXPECT_EQ(1u, CountLogged("Sprite hero matches more than one atlases (" + tags + "). Default to first atlas."));
}
