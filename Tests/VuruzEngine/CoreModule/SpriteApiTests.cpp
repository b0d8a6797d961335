/*
 * Tests the managed sprite, sprite atlas and atlas manager calls against real engine objects. The
 * fixture makes native objects, hands their scripting wrappers to the calls, and destroys them by
 * instance ID at the end. Atlas requests go the long way round: a sprite is queued, the manager's
 * Update raises the request event, and a listener class registered here answers, fails or is
 * absent. The atlas events and the manager are shared state, so both are reset around each test.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteAtlas.h"
#include "Runtime/Graphics/SpriteAtlasManager.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/AttachedThreads.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Sprite.h"
#include "VuruzEngine/CoreModule/SpriteAtlas.h"
#include "VuruzEngine/CoreModule/SpriteAtlasManager.h"

// A script that answers atlas requests: it records the tag and registers the atlas it was given.
struct SpriteApiTests_AtlasLoader
{
    ScriptingObject header;
};
namespace
{
// Written by the Answer listener and cleared in SetUp, so a test sees only the tags requested
// during its own run.
std::vector<std::string> s_Requested;
VuruzEngine_U2D_SpriteAtlas* s_Answer = nullptr;

// Plays a script that loads an atlas at once: the answer is registered through the callback before
// the request returns. A test must set s_Answer before the request is raised.
void Loader_Answer(ScriptingString* tag, VuruzEngine_U2D_SpriteAtlasAction* registerAtlas)
{
    s_Requested.push_back(scripting_string_to_utf8(tag));
    void* arguments[] = {s_Answer};
    ScriptingObject* exception = nullptr;
    // The invocation hands back an exception instead of throwing it, so it has to be raised again
    // below or a failing registration would go unnoticed.
    ManagedDelegate::Invoke(&registerAtlas->base, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

// Raises before touching the callback, so nothing is registered and the request remains
// unanswered.
void Loader_Fail(ScriptingString*, VuruzEngine_U2D_SpriteAtlasAction*)
{
    RaiseCorlibException("System", "InvalidOperationException", "no bundle");
}

// Counts calls of the Registered listener; SetUp does not clear it, so a test sets it to zero
// itself before counting.
std::atomic<int> s_Registered{0};
void Loader_Registered(VuruzEngine_U2D_SpriteAtlas*)
{
    ++s_Registered;
}
} // namespace
// Makes the functions above visible as methods of a managed class, so that delegates can be built
// on them. Sealed together with abstract is how a static class is marked; the methods are static
// too, which is why the delegates below are created with a null target.
VO2ROD_CLASS_BEGIN(SpriteApiTests_AtlasLoader, "SpriteApiTests.dll", "SpriteApiTests", "AtlasLoader",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    // The parameter types are given as text and must agree with the native signature, since the
    // method is later looked up by its name and parameter count.
    VO2ROD_METHOD("Answer", Loader_Answer, "System.Void",
                  "System.String,System.Action`1<VuruzEngine.U2D.SpriteAtlas>", flags);
    VO2ROD_METHOD("Fail", Loader_Fail, "System.Void", "System.String,System.Action`1<VuruzEngine.U2D.SpriteAtlas>",
                  flags);
    VO2ROD_METHOD("Registered", Loader_Registered, "System.Void", "VuruzEngine.U2D.SpriteAtlas", flags);
VO2ROD_CLASS_END()

namespace
{
// Searched for as part of a logged message, so it must match the warning's wording exactly.
constexpr const char kNotListened[] = "SpriteAtlasManager.atlasRequested wasn't listened to while ui requested.";

class SpriteApiTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        // Stops early if the engine side has not found the managed request method, rather than
        // letting the request tests fail less clearly later.
        ASSERT_NE(nullptr, GetCoreScriptingClasses().spriteAtlasManager_RequestAtlas);
        // Drops requests and registrations left by earlier tests, since the tests count the
        // pending ones.
        ResetSpriteAtlasManager();
        s_Requested.clear();
        s_Answer = nullptr;
    }
    void TearDown() override
    {
        // The event fields are static and would keep this test's listeners subscribed for the next
        // test.
        VuruzEngine_U2D_SpriteAtlasManager_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_U2D_SpriteAtlasManager);
        statics->atlasRequested = nullptr;
        statics->atlasRegistered = nullptr;
        // Instance IDs are kept instead of pointers because a test may already have destroyed an
        // object, as the destroyed-texture test does; the lookup then finds nothing and the ID is
        // skipped.
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        ResetSpriteAtlasManager();
        BehaviourFixture::TearDown();
    }

    // The object belongs to the fixture: its ID is noted here and TearDown destroys it, so a test
    // need not delete it.
    template <typename T> T& NewObject()
    {
        T& object =
            *static_cast<T*>(Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(object.GetInstanceID());
        return object;
    }
    // The cast is not checked. S has to be the managed counterpart of the object's native type.
    template <typename S> static S* Wrap(Object& object)
    {
        return reinterpret_cast<S*>(GetOrCreateScriptingWrapper(&object));
    }
    VuruzEngine_Texture2D* NewTexture(int32_t width, int32_t height)
    {
        Texture2D& texture = NewObject<Texture2D>();
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1));
        return Wrap<VuruzEngine_Texture2D>(texture);
    }
    // A sprite the engine made without a texture, as a bundle may hold one.
    Sprite& NewUntexturedSprite(const char* tag = nullptr)
    {
        Sprite& sprite = NewObject<Sprite>();
        sprite.Initialize(nullptr, Rectf{0, 0, 16, 16}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                          Vector4f(0, 0, 0, 0), false, 100, -1, nullptr, nullptr, false);
        // Without a tag the sprite's atlas tags are left as Initialize made them.
        if (tag != nullptr)
            sprite.SetAtlasTags({core::string(tag)});
        return sprite;
    }
    SpriteAtlas& NewAtlas(const char* tag)
    {
        SpriteAtlas& atlas = NewObject<SpriteAtlas>();
        atlas.SetTag(tag);
        return atlas;
    }
    // The method must take two parameters, the tag and the callback, because the lookup asks for
    // exactly that count. A second call in one test would add a listener rather than replace the
    // first.
    static void ListenWith(const char* method)
    {
        ScriptingMethodPtr listener =
            scripting_class_get_method_from_name(VO2ROD_CLASS(SpriteApiTests_AtlasLoader), method, 2);
        SpriteAtlasManager_add_atlasRequested(reinterpret_cast<VuruzEngine_U2D_AtlasRequestAction*>(
            ManagedDelegate::Create(VO2ROD_CLASS(VuruzEngine_U2D_AtlasRequestAction), nullptr, listener)));
    }
    // Counts messages that contain the text, not occurrences; a message holding it twice counts
    // once.
    static size_t Count(const TestLogRecorder& log, const std::string& text)
    {
        size_t count = 0;
        for (const std::string& message : log.Messages())
            count += message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<int32_t> m_Objects;
};
} // namespace

TEST_F(SpriteApiTest, CreateChecksTheRectangleAndPixelsPerUnitAgainstTheTexture)
{
    // The right and top edges are tested, not just the size: x 1 plus width 100 is 101 and is
    // refused for a texture 100 wide. A negative corner passes when the far edge fits, as -4 plus
    // 20 is 16. Zero or negative pixels per unit are refused.
    const struct
    {
        VuruzEngine_Rect rect;
        float pixelsPerUnit;
        bool made;
    } cases[] = {
        {{0, 0, 100, 50}, 100, true},  {{0, 0, 101, 50}, 100, false}, {{0, 0, 100, 51}, 100, false},
        {{1, 0, 100, 50}, 100, false}, {{-4, -4, 20, 20}, 100, true}, {{0, 0, 100, 50}, 0, false},
        {{0, 0, 100, 50}, -1, false},
    };
    VuruzEngine_Texture2D* texture = NewTexture(100, 50);
    for (const auto& c : cases)
    {
        VuruzEngine_Sprite* sprite = nullptr;
        // Catches the managed exception and gives its class name, which is empty when nothing was
        // raised.
        const RaisedException raised = RaisedBy(
            [&] {
                sprite = Sprite_Create(texture, c.rect, VuruzEngine_Vector2{0.5f, 0.5f}, c.pixelsPerUnit);
            });
        SCOPED_TRACE(std::to_string(c.rect.x) + " " + std::to_string(c.rect.width) + " " +
                     std::to_string(c.pixelsPerUnit));
        EXPECT_EQ(c.made ? "" : "System.ArgumentException", raised.klass);
        // Ties the result to the expectation before the sprite is used: a refused call must leave
        // it null.
        ASSERT_EQ(c.made, sprite != nullptr);
        if (sprite != nullptr)
        {
            // The sprite came from the API and not from NewObject, so its ID is added by hand for
            // TearDown to destroy it.
            m_Objects.push_back(EngineObject_GetInstanceID(&sprite->base));
            EXPECT_EQ(c.rect.width, Sprite_get_rect(sprite).width);
            EXPECT_EQ(texture, Sprite_get_texture(sprite));
        }
    }
}

TEST_F(SpriteApiTest, ANullOrDestroyedTextureMakesNoSprite)
{
    const VuruzEngine_Rect rect{0, 0, 8, 8};
    // The pixels per unit are 0, which raises an exception for a real texture. Getting null here
    // shows that the missing texture is dealt with first.
    EXPECT_EQ(nullptr, Sprite_Create(nullptr, rect, VuruzEngine_Vector2{0.5f, 0.5f}, 0.0f));
    VuruzEngine_Texture2D* texture = NewTexture(8, 8);
    // Only the native texture goes; the managed wrapper is still a non-null reference. Create has
    // to treat it like null.
    DestroyObjectChecked(static_cast<Object*>(GetCachedPtrFromScriptingWrapper(&texture->base.base.header)), false);
    EXPECT_EQ(nullptr, Sprite_Create(texture, rect, VuruzEngine_Vector2{0.5f, 0.5f}));
}

TEST_F(SpriteApiTest, PivotBorderAndUVsReadBackThroughTheEngine)
{
    // The texture's texel size is that of its power-of-two storage: 1/128 by 1/64.
    VuruzEngine_Sprite* sprite =
        Sprite_Create(NewTexture(128, 64), VuruzEngine_Rect{0, 0, 100, 50}, VuruzEngine_Vector2{0.5f, 0.5f}, 100.0f, 0,
                      0, VuruzEngine_Vector4{2, 3, 4, 5});
    ASSERT_NE(nullptr, sprite);
    m_Objects.push_back(EngineObject_GetInstanceID(&sprite->base));
    // The pivot was given as a fraction of the rectangle and is read back in pixels: 0.5 * 100 =
    // 50 and 0.5 * 50 = 25.
    const VuruzEngine_Vector2 pivot = Sprite_get_pivot(sprite);
    EXPECT_EQ(50.0f, pivot.x);
    EXPECT_EQ(25.0f, pivot.y);
    // The smallest size that still fits the borders is the sum of opposite sides: 2 + 4 = 6 across
    // and 3 + 5 = 8 up.
    const VuruzEngine_Vector2 minimum = Sprite_GetBorderMinimumSize(sprite);
    EXPECT_EQ(6.0f, minimum.x);
    EXPECT_EQ(8.0f, minimum.y);
    // The far corner is the rectangle's edge over the texture size, so it stays below 1 when the
    // rectangle does not fill the texture.
    const VuruzEngine_Vector4 outer = Sprite_GetOuterUVChecked(sprite);
    EXPECT_FLOAT_EQ(100.0f / 128, outer.z);
    EXPECT_FLOAT_EQ(50.0f / 64, outer.w);
    // The inner corners are the rectangle moved in by the border: left 2, bottom 3, right 100 - 4
    // = 96 and top 50 - 5 = 45, each over the texture size.
    const VuruzEngine_Vector4 inner = Sprite_GetInnerUVChecked(sprite);
    EXPECT_FLOAT_EQ(2.0f / 128, inner.x);
    EXPECT_FLOAT_EQ(3.0f / 64, inner.y);
    EXPECT_FLOAT_EQ(96.0f / 128, inner.z);
    EXPECT_FLOAT_EQ(45.0f / 64, inner.w);

    VuruzEngine_Sprite* untextured = Wrap<VuruzEngine_Sprite>(NewUntexturedSprite());
    // With no texture there is no size to divide by, and the answer is the whole 0 to 1 range.
    const VuruzEngine_Vector4 whole = Sprite_GetOuterUVChecked(untextured);
    EXPECT_EQ(0.0f, whole.x);
    EXPECT_EQ(0.0f, whole.y);
    EXPECT_EQ(1.0f, whole.z);
    EXPECT_EQ(1.0f, whole.w);
}

TEST_F(SpriteApiTest, TheCheckedHelpersRaiseNullReferenceForNoSprite)
{
    EXPECT_EQ("System.NullReferenceException", RaisedBy([] { Sprite_GetInnerUVChecked(nullptr); }).klass);
    EXPECT_EQ("System.NullReferenceException", RaisedBy([] { Sprite_GetOuterUVChecked(nullptr); }).klass);
    EXPECT_EQ("System.NullReferenceException", RaisedBy([] { Sprite_GetPaddingChecked(nullptr); }).klass);
    EXPECT_EQ("System.NullReferenceException", RaisedBy([] { Sprite_GetBorderMinimumSize(nullptr); }).klass);
}

TEST_F(SpriteApiTest, ASpritePackedAlongItsOutlineHasNoTextureRect)
{
    // The zero rectangle needs the packed bit set and bit 1 clear. With bit 1 also set, or with no
    // bits, the sprite's own width of 16 comes back.
    const struct
    {
        uint32_t settings;
        bool zero;
    } cases[] = {{kSpritePackedBit, true}, {kSpritePackedBit | (1u << 1), false}, {0, false}};
    for (const auto& c : cases)
    {
        Sprite& sprite = NewUntexturedSprite();
        // The packing state is written straight into the render data, so no atlas has to be built
        // for it.
        sprite.GetRenderDataForWrite().settingsRaw = c.settings;
        const VuruzEngine_Rect rect = Sprite_get_textureRect(Wrap<VuruzEngine_Sprite>(sprite));
        EXPECT_EQ(c.zero ? 0.0f : 16.0f, rect.width) << c.settings;
    }
}

TEST_F(SpriteApiTest, AnUnheardRequestIsFalseAndTheStepWarnsWithTheTag)
{
    // Called directly with no listener, the request reports false and raises nothing.
    EXPECT_FALSE(SpriteAtlasManager_RequestAtlas(scripting_string_new("ui")));
    Sprite& sprite = NewUntexturedSprite("ui");
    // Created after the direct call, so the single warning counted below comes from Update.
    TestLogRecorder log;
    GetSpriteAtlasManager().QueueAtlasRequest(sprite);
    GetSpriteAtlasManager().Update();
    EXPECT_EQ(1u, Count(log, kNotListened));
    // An unheard request is kept: the tag is still pending after the step.
    ASSERT_EQ(1u, GetSpriteAtlasManager().GetPendingRequests().size());
}

TEST_F(SpriteApiTest, AListenerGetsTheTagAndACallbackThatRegistersTheAtlas)
{
    SpriteAtlas& atlas = NewAtlas("ui");
    s_Answer = Wrap<VuruzEngine_U2D_SpriteAtlas>(atlas);
    ListenWith("Answer");
    Sprite& waiting = NewUntexturedSprite("ui");
    TestLogRecorder log;
    GetSpriteAtlasManager().QueueAtlasRequest(waiting);
    // Queueing alone does not call the listener. Update raises the event, Answer runs inside it,
    // and so the results can be checked as soon as it returns.
    GetSpriteAtlasManager().Update();
    EXPECT_EQ(std::vector<std::string>{"ui"}, s_Requested);
    const std::vector<int32_t>* registered = GetSpriteAtlasManager().GetRegisteredAtlases("ui");
    ASSERT_NE(nullptr, registered);
    EXPECT_EQ(std::vector<int32_t>{atlas.GetInstanceID()}, *registered);
    // The waiting sprite is bound to the atlas during the same step, without a second request.
    EXPECT_EQ(atlas.GetInstanceID(), waiting.GetSpriteAtlas().GetInstanceID());
    // A request that was answered leaves the pending list, unlike the unheard and failed ones.
    EXPECT_TRUE(GetSpriteAtlasManager().GetPendingRequests().empty());
    EXPECT_EQ(0u, Count(log, kNotListened));
}

TEST_F(SpriteApiTest, AListenersExceptionIsLoggedAsAManagedExceptionAndTheTagStays)
{
    ListenWith("Fail");
    Sprite& waiting = NewUntexturedSprite("ui");
    TestLogRecorder log;
    GetSpriteAtlasManager().QueueAtlasRequest(waiting);
    // The listener's exception must not come out of Update; it ends up in the log, and the test
    // goes on to read it there.
    GetSpriteAtlasManager().Update();
    size_t logged = 0;
    // The message has to begin with the request's context, as a find result of 0 means a prefix,
    // and contain the exception's text. The exception's class name travels apart from it in the
    // extra text.
    for (const TestLogRecorder::Entry& entry : log.Entries())
        if (entry.message.find(kSpriteAtlasRequestFailedContext) == 0 &&
            entry.message.find("no bundle") != std::string::npos)
        {
            ++logged;
            EXPECT_EQ("InvalidOperationException", entry.extraText);
        }
    EXPECT_EQ(1u, logged);
    // A failed listener counts as no answer, so the tag is kept pending.
    EXPECT_EQ(1u, GetSpriteAtlasManager().GetPendingRequests().size());
}

TEST_F(SpriteApiTest, AHandlerOfAnotherTypeCannotSubscribe)
{
    ScriptingMethodPtr method =
        scripting_class_get_method_from_name(VO2ROD_CLASS(SpriteApiTests_AtlasLoader), "Answer", 2);
    // A delegate of an unrelated type. The C++ cast below hides the mismatch from the compiler, so
    // only the run-time check in the subscription can notice it.
    System_MulticastDelegate* wrong = ManagedDelegate::Create(VO2ROD_CLASS(System_Action), nullptr, method);
    const RaisedException raised = RaisedBy(
        [&] { SpriteAtlasManager_add_atlasRegistered(reinterpret_cast<VuruzEngine_U2D_SpriteAtlasAction*>(wrong)); });
    EXPECT_EQ("System.InvalidCastException", raised.klass);
    // The refused handler must leave the event empty, not half subscribed.
    EXPECT_EQ(nullptr, VO2ROD_STATICS(VuruzEngine_U2D_SpriteAtlasManager)->atlasRegistered);
}

TEST_F(SpriteApiTest, GetSpriteMakesANewBoundSpriteForAHeldNameOnly)
{
    SpriteAtlas& atlas = NewAtlas("ui");
    Sprite& leaf = NewUntexturedSprite();
    leaf.SetName("leaf");
    // The sprite and its name go into two separate lists at the same index; both need the entry.
    atlas.GetPackedSprites().push_back(PPtr<Sprite>(&leaf));
    atlas.GetPackedSpriteNames().push_back("leaf");
    VuruzEngine_U2D_SpriteAtlas* managed = Wrap<VuruzEngine_U2D_SpriteAtlas>(atlas);
    EXPECT_EQ(nullptr, SpriteAtlas_GetSprite(managed, scripting_string_new("stem")));
    VuruzEngine_Sprite* first = SpriteAtlas_GetSprite(managed, scripting_string_new("leaf"));
    VuruzEngine_Sprite* second = SpriteAtlas_GetSprite(managed, scripting_string_new("leaf"));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    const int32_t a = EngineObject_GetInstanceID(&first->base);
    const int32_t b = EngineObject_GetInstanceID(&second->base);
    // Each returned sprite is a new native object outside NewObject, so both IDs are handed to
    // TearDown.
    m_Objects.push_back(a);
    m_Objects.push_back(b);
    EXPECT_NE(a, b);
    // The caller gets a copy and not the packed sprite, so destroying the result leaves the
    // atlas's own sprite in place.
    EXPECT_NE(leaf.GetInstanceID(), a);
    // Goes from the managed wrapper back to the native sprite, to see that the copy points to the
    // atlas it came from.
    Sprite* clone = static_cast<Sprite*>(GetCachedPtrFromScriptingWrapper(&first->base.header));
    EXPECT_EQ(atlas.GetInstanceID(), clone->GetSpriteAtlas().GetInstanceID());
}

TEST_F(SpriteApiTest, TheArrayGettersCopyTheMeshIntoNewArrays)
{
    VuruzEngine_Sprite* sprite =
        Sprite_Create(NewTexture(128, 64), VuruzEngine_Rect{0, 0, 100, 50}, VuruzEngine_Vector2{0, 0}, 100.0f, 0, 0);
    ASSERT_NE(nullptr, sprite);
    m_Objects.push_back(EngineObject_GetInstanceID(&sprite->base));
    ScriptingArray* uv = Sprite_get_uv(sprite);
    ScriptingArray* vertices = Sprite_get_vertices(sprite);
    ASSERT_EQ(4u, scripting_array_length_u32(uv));
    ASSERT_EQ(4u, scripting_array_length_u32(vertices));
    // A second read gives a different array, so a script that changes one does not change what
    // others get.
    EXPECT_NE(uv, Sprite_get_uv(sprite));
    // Corners in the order top-left, top-right, bottom-left, bottom-right.
    const VuruzEngine_Vector2 uvs[4] = {{0, 50.0f / 64}, {100.0f / 128, 50.0f / 64}, {0, 0}, {100.0f / 128, 0}};
    // Positions are in units: the width 100 / 100 is 1 and the height 50 / 100 is 0.5. The pivot
    // at 0, 0 puts the origin in the bottom-left corner, so no coordinate is negative.
    const VuruzEngine_Vector2 positions[4] = {{0, 0.5f}, {1, 0.5f}, {0, 0}, {1, 0}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        const auto* u = static_cast<const VuruzEngine_Vector2*>(
            scripting_array_element_address(uv, sizeof(VuruzEngine_Vector2), i));
        const auto* p = static_cast<const VuruzEngine_Vector2*>(
            scripting_array_element_address(vertices, sizeof(VuruzEngine_Vector2), i));
        EXPECT_FLOAT_EQ(uvs[i].x, u->x) << i;
        EXPECT_FLOAT_EQ(uvs[i].y, u->y) << i;
        EXPECT_FLOAT_EQ(positions[i].x, p->x) << i;
        EXPECT_FLOAT_EQ(positions[i].y, p->y) << i;
    }
}

// Subscribes 4 * 25 = 100 handlers from four threads and then removes them the same way. An update
// that overwrote another thread's would show as a call count below 100, or as a handler left after
// the removals.
TEST_F(SpriteApiTest, ConcurrentSubscriptionsAreNotLost)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 25;
    ScriptingMethodPtr method =
        scripting_class_get_method_from_name(VO2ROD_CLASS(SpriteApiTests_AtlasLoader), "Registered", 1);
    std::vector<uint32_t> handles;
    // The delegates are held by strong, unpinned handles: a plain native vector of pointers would
    // not keep them alive for the collector. The threads receive the handles and get each target
    // from them.
    for (int i = 0; i < kThreads * kEach; ++i)
        handles.push_back(scripting_gchandle_new(
            &ManagedDelegate::Create(VO2ROD_CLASS(VuruzEngine_U2D_SpriteAtlasAction), nullptr, method)->base.header,
            false));
    // Adding and removing share one path, so both are run with the same spread of handlers over
    // the threads.
    auto run = [&handles](bool add) {
        ForEachHandleOnAttachedThreads(handles, kThreads, [add](ScriptingObjectPtr target) {
            auto* handler = reinterpret_cast<VuruzEngine_U2D_SpriteAtlasAction*>(target);
            if (add)
                SpriteAtlasManager_add_atlasRegistered(handler);
            else
                SpriteAtlasManager_remove_atlasRegistered(handler);
        });
    };
    run(true);
    s_Registered = 0;
    // One post calls the whole combined delegate, so the count equals the number of handlers that
    // are really subscribed.
    SpriteAtlasManager_PostRegisteredAtlas(Wrap<VuruzEngine_U2D_SpriteAtlas>(NewAtlas("ui")));
    EXPECT_EQ(kThreads * kEach, s_Registered.load());
    run(false);
    // Removing the last handler leaves null, not an empty delegate.
    EXPECT_EQ(nullptr, VO2ROD_STATICS(VuruzEngine_U2D_SpriteAtlasManager)->atlasRegistered);
    // A strong handle keeps its delegate alive until freed, so they are released once the removals
    // are done.
    for (uint32_t handle : handles)
        scripting_gchandle_free(handle);
}
