/*
 * Asks the text rendering module for cached text meshes, and checks when a request shares a
 * generator, how cursors map to characters and back, and what empties the cache. The cache owns
 * the generators, so a pointer from Get is good only until a cleanup step or a font texture
 * rebuild drops it. Age is counted in frames: a test moves time on with m_Time->Update() and then
 * runs the player loop's own cleanup step.
 */
#include "Modules/TextRendering/Public/TextMeshGenerator.h"
#include "Modules/TextRendering/Public/TextMeshGeneratorCache.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerLoopCoreSteps.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Tests/Modules/TextRendering/FontTestSupport.h"

using TextRendering::Font;
using TextRendering::ITextRendering;
using TextRendering::TextMeshGenerator;
using TextRendering::TextMeshGeneratorCache;

namespace
{
class TextMeshGeneratorCacheTest : public FontTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because it provides what NewObject and the fonts need. The
        // time manager is in the context before the cache starts, so requests and cleanups count
        // the frames of m_Time.
        FontTest::SetUp();
        m_Time = &NewObject<TimeManager>();
        SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
        m_Time->ResetTime(true);
        TextMeshGeneratorCache::Start();
        m_Module = GetTextRenderingModule();
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the cache lets go of its generators while the time manager and
        // the test's fonts still exist.
        TextMeshGeneratorCache::Stop();
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        FontTest::TearDown();
    }

    TextMeshGenerator* Get(Font& font, const std::vector<uint16_t>& text, int32_t framesToKeep = 0,
                           ColorRGBA32 color = ColorRGBA32(0, 0, 0, 255))
    {
        return m_Module->GetGenerator(text.data(), int32_t(text.size()), &font, 0, 0, false, true, color, 16, 0, 4,
                                      1, 1, 0, framesToKeep);
    }

    static void RunCleanupStep()
    {
        // Fills the step slots. The cleanup is then called through its slot as the player loop
        // would call it, which also proves that the step is registered.
        RegisterPlayerLoopStepCallbacks();
        PlayerLoopStepFunction step = GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_PlayerCleanupCachedData];
        ASSERT_NE(nullptr, step);
        step();
    }

    TimeManager* m_Time = nullptr;
    ITextRendering* m_Module = nullptr;
};

TEST_F(TextMeshGeneratorCacheTest, EqualRequestsShareAGeneratorAndAlphaMakesANewOne)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    const std::vector<uint16_t> text = Utf16("Hello");
    TextMeshGenerator* first = Get(font, text);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, Get(font, text));
    // An alpha of 254 against 255 is enough to make a second generator.
    EXPECT_NE(first, Get(font, text, 0, ColorRGBA32(0, 0, 0, 254)));
    EXPECT_EQ(2u, TextMeshGeneratorCache::GetGeneratorCount());
    // Anchor 9 takes any cached anchor.
    EXPECT_EQ(first, m_Module->GetGenerator(text.data(), 5, &font, 9, 2, false, true, ColorRGBA32(0, 0, 0, 255), 16,
                                            0, 4, 1, 1, 0, 0));
    // Five glyphs and the end of the text, which draws nothing.
    EXPECT_EQ(20u, first->GetVertices().size());
}

TEST_F(TextMeshGeneratorCacheTest, CursorsBeyondSixteenBitIndicesAnswerTheLastIndexableOne)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    // 20000 characters need 80000 vertices, more than 16-bit indices can reach. The last cursor
    // with a place of its own is 16382: quads 0 to 16382 take 16383 * 4 = 65532 vertices.
    std::vector<uint16_t> text(20000);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = uint16_t('a' + i % 26);
    TextMeshGenerator* generator = Get(font, text);
    ASSERT_NE(nullptr, generator);
    const Rectf rect{10, 20, 100, 50};
    const Vector2f last = m_Module->GetCursorPosition(*generator, rect, 16382);
    // Shows that the limit doesn't set in one character too early.
    EXPECT_NE(last, m_Module->GetCursorPosition(*generator, rect, 16381));
    for (int32_t index : {16383, 16384, 19999, 20000, 50000})
        EXPECT_EQ(last, m_Module->GetCursorPosition(*generator, rect, index)) << index;
    // A negative index is answered as index 0.
    EXPECT_EQ(m_Module->GetCursorPosition(*generator, rect, 0), m_Module->GetCursorPosition(*generator, rect, -5));
}

TEST_F(TextMeshGeneratorCacheTest, HitTestsFindTheNearestCharacter)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    const std::vector<uint16_t> text = Utf16("ab\ncd");
    TextMeshGenerator* generator = Get(font, text);
    const Rectf rect{0, 0, 200, 100};
    // In "ab\ncd" the line break is character 2, so 4 is the place between 'c' and 'd' on the
    // second line. A point slightly right of it and below it must give 4 again.
    const Vector2f c = m_Module->GetCursorPosition(*generator, rect, 4);
    EXPECT_EQ(4, m_Module->GetCursorIndex(*generator, rect, Vector2f(c.x + 1, c.y + 2)));
    // A point above the text gives the start; one beyond its lower right gives 5, the end of the
    // text.
    EXPECT_EQ(0, m_Module->GetCursorIndex(*generator, rect, Vector2f(0, -50)));
    EXPECT_EQ(5, m_Module->GetCursorIndex(*generator, rect, Vector2f(500, 500)));
}

TEST_F(TextMeshGeneratorCacheTest, TheCleanupStepDestroysOnlyGeneratorsUnusedLongerThanTheyKeep)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    const std::vector<uint16_t> used = Utf16("used"), unused = Utf16("unused"), kept = Utf16("kept");
    TextMeshGenerator* usedGenerator = Get(font, used, 1);
    // The pointer is not kept, because the second cleanup destroys this generator.
    Get(font, unused, 1);
    TextMeshGenerator* keptGenerator = Get(font, kept, 5);
    m_Time->Update();
    RunCleanupStep();
    // All three are one frame old. Keeping for 1 frame means that an age of 1 still survives and
    // only a greater one is dropped.
    EXPECT_EQ(3u, TextMeshGeneratorCache::GetGeneratorCount());
    EXPECT_EQ(usedGenerator, Get(font, used, 1));
    m_Time->Update();
    RunCleanupStep();
    // "used" was asked for last frame, "unused" two frames ago, and "kept" may wait five frames.
    EXPECT_EQ(2u, TextMeshGeneratorCache::GetGeneratorCount());
    EXPECT_EQ(usedGenerator, Get(font, used, 1));
    EXPECT_EQ(keptGenerator, Get(font, kept, 5));
    // Equal pointers alone could come from reused memory; the unchanged count shows that neither
    // request built a new generator.
    EXPECT_EQ(2u, TextMeshGeneratorCache::GetGeneratorCount());
}

TEST_F(TextMeshGeneratorCacheTest, FontTextureRebuildsDropTheCache)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    Get(font, Utf16("Hello"));
    ASSERT_EQ(1u, TextMeshGeneratorCache::GetGeneratorCount());
    // Nothing has aged here and no frame has passed: the refresh empties the cache at once,
    // whatever the generators were asked to keep.
    TextRendering::RefreshTextMeshes();
    EXPECT_EQ(0u, TextMeshGeneratorCache::GetGeneratorCount());
}
} // namespace
