#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"

// Static listeners for the font's notifications.
struct TextTests_Listener
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(TextTests_Listener);

namespace
{
std::vector<std::string> s_Heard;

void Listener_StaticEvent(VuruzEngine_Font*)
{
    s_Heard.push_back("static");
}

void Listener_FontCallback()
{
    s_Heard.push_back("font");
}

// What the engine's populate received.
struct PopulateCall
{
    int32_t fontSize;
    int32_t style;
};
std::vector<PopulateCall> s_Populates;

ScriptingBool CountingPopulate(ScriptingObjectPtr, ScriptingStringPtr, ScriptingObjectPtr, void*, int32_t fontSize,
                               float, float, int32_t style, ScriptingBool, ScriptingBool, int32_t, int32_t, int32_t,
                               int32_t, ScriptingBool, int32_t, float, float, float, float, ScriptingBool,
                               ScriptingBool, uint32_t* error)
{
    s_Populates.push_back(PopulateCall{fontSize, style});
    *error = 0;
    return 1;
}

class TextGeneratorApiTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        s_Populates.clear();
        s_Heard.clear();
    }

    VuruzEngine_Font* NewFont(const char* name)
    {
        VuruzEngine_Font* font = reinterpret_cast<VuruzEngine_Font*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Font)));
        Font_ctor(font);
        EXPECT_NE(0, font->base.m_CachedPtr);
        EngineObject_set_name(&font->base, scripting_string_new(name));
        m_Loose.push_back(EngineObject_GetInstanceID(&font->base));
        return font;
    }

    static VuruzEngine_TextGenerator* NewGenerator()
    {
        VuruzEngine_TextGenerator* generator =
            reinterpret_cast<VuruzEngine_TextGenerator*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_TextGenerator)));
        TextGenerator_ctor(generator);
        return generator;
    }

    static VuruzEngine_TextGenerationSettings Settings(VuruzEngine_Font* font)
    {
        VuruzEngine_TextGenerationSettings settings;
        std::memset(&settings, 0, sizeof(settings));
        settings.font = font;
        settings.color = VuruzEngine_Color{0, 0, 0, 1};
        settings.scaleFactor = 1;
        settings.lineSpacing = 1;
        settings.generationExtents = VuruzEngine_Vector2{200, 50};
        return settings;
    }

    static System_MulticastDelegate* Listener(ScriptingClass* delegateClass, const char* method)
    {
        return ManagedDelegate::Create(delegateClass, nullptr,
                                       scripting_class_get_method_from_name(VO2ROD_CLASS(TextTests_Listener), method, -1));
    }
};

TEST_F(TextGeneratorApiTest, EqualInputPopulatesOnceAndAgainAfterInvalidate)
{
    ScopedInternalCallSlot<Binding::TextGenerator_Populate_Internal_Injected> populate(&CountingPopulate);
    VuruzEngine_TextGenerator* generator = NewGenerator();
    VuruzEngine_TextGenerationSettings settings = Settings(NewFont("Static"));
    ScriptingString* text = scripting_string_new("Hello");
    EXPECT_TRUE(TextGenerator_Populate(generator, text, settings));
    // An equal string and settings that differ only in generateOutOfBounds are served from the cache.
    settings.generateOutOfBounds = true;
    EXPECT_TRUE(TextGenerator_Populate(generator, scripting_string_new("Hello"), settings));
    EXPECT_EQ(1u, s_Populates.size());
    TextGenerator_Invalidate(generator);
    EXPECT_TRUE(TextGenerator_Populate(generator, text, settings));
    EXPECT_EQ(2u, s_Populates.size());
    settings.color.a = 0.5f;
    EXPECT_TRUE(TextGenerator_Populate(generator, text, settings));
    EXPECT_EQ(3u, s_Populates.size());
    TextGenerator_Dispose(generator);
    EXPECT_EQ(0, generator->m_Ptr);
}

TEST_F(TextGeneratorApiTest, OverridesOnAStaticFontWarnOnceAndReachTheEngineAsZero)
{
    ScopedInternalCallSlot<Binding::TextGenerator_Populate_Internal_Injected> populate(&CountingPopulate);
    VuruzEngine_TextGenerator* generator = NewGenerator();
    VuruzEngine_TextGenerationSettings settings = Settings(NewFont("Static"));
    settings.fontSize = 14;
    settings.fontStyle = 1;
    CapturedLogRecords log;
    ScriptingString* text = scripting_string_new("Hello");
    TextGenerator_Populate(generator, text, settings);
    TextGenerator_Populate(generator, text, settings);
    ASSERT_EQ(1u, s_Populates.size());
    EXPECT_EQ(0, s_Populates[0].fontSize);
    EXPECT_EQ(0, s_Populates[0].style);
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_NE(std::string::npos, log.Records()[0].message.find("'Static'")) << log.Records()[0].message;
    // The cache keeps what was asked for.
    EXPECT_EQ(14, generator->m_LastSettings.fontSize);
}

TEST_F(TextGeneratorApiTest, NoFontGivesNoFontWithoutAnEngineCall)
{
    ScopedInternalCallSlot<Binding::TextGenerator_Populate_Internal_Injected> populate(&CountingPopulate);
    VuruzEngine_TextGenerator* generator = NewGenerator();
    EXPECT_EQ(-1, TextGenerator_get_characterCountVisible(generator));
    EXPECT_EQ(kTextGenerationErrorNoFont,
              TextGenerator_PopulateWithError(generator, scripting_string_new("x"), Settings(nullptr)));
    EXPECT_FALSE(TextGenerator_Populate(generator, scripting_string_new("y"), Settings(nullptr)));
    EXPECT_TRUE(s_Populates.empty());
    EXPECT_TRUE(generator->m_HasGenerated);
}

TEST_F(TextGeneratorApiTest, NullListsAndDisposedGeneratorsRaise)
{
    VuruzEngine_TextGenerator* generator = NewGenerator();
    struct Row
    {
        std::function<void()> call;
        const char* message;
    };
    for (const Row& row : {Row{[&] { TextGenerator_GetVertices(generator, nullptr); }, "The vertices list cannot be null"},
                           Row{[&] { TextGenerator_GetCharacters(generator, nullptr); }, "The characters list cannot be null"},
                           Row{[&] { TextGenerator_GetLines(generator, nullptr); }, "The lines list cannot be null"}})
    {
        const RaisedException raised = RaisedBy(row.call);
        EXPECT_EQ("System.ArgumentException", raised.klass);
        EXPECT_EQ(row.message, raised.message);
    }
    TextGenerator_Dispose(generator);
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([&] { TextGenerator_get_lineCount(generator); }).klass);
}

TEST_F(TextGeneratorApiTest, TextureRebuiltRunsTheStaticEventFirstAndEachSubscriptionOnce)
{
    VuruzEngine_Font* font = NewFont("Dynamic");
    VuruzEngine_FontAction* handler =
        reinterpret_cast<VuruzEngine_FontAction*>(Listener(VO2ROD_CLASS(VuruzEngine_FontAction), "StaticEvent"));
    Font_add_textureRebuilt(handler);
    Font_add_textureRebuilt(handler);
    font->m_FontTextureRebuildCallback = reinterpret_cast<VuruzEngine_Font_FontTextureRebuildCallback*>(
        Listener(VO2ROD_CLASS(VuruzEngine_Font_FontTextureRebuildCallback), "FontCallback"));
    Font_InvokeTextureRebuilt_Internal(font);
    EXPECT_EQ((std::vector<std::string>{"static", "static", "font"}), s_Heard);
    Font_remove_textureRebuilt(handler);
    Font_remove_textureRebuilt(handler);
    s_Heard.clear();
    EXPECT_EQ("System.NullReferenceException", RaisedBy([] { Font_InvokeTextureRebuilt_Internal(nullptr); }).klass);
    EXPECT_TRUE(s_Heard.empty());
}
} // namespace

VO2ROD_CLASS_BEGIN(TextTests_Listener, VUZ_TEST_IMAGE, "TextTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("StaticEvent", Listener_StaticEvent, "System.Void", "VuruzEngine.Font", flags);
    VO2ROD_METHOD("FontCallback", Listener_FontCallback, "System.Void", "", flags);
VO2ROD_CLASS_END()
