/*
 * Sends a behaviour's style field and style array through the JSON writer and reader, then
 * compares the text and the native style records. Text writes a panel and Overwrite reads text
 * into one, while Native, from the base fixture, reaches the record behind a managed style. Styles
 * of the counting class append their name to a shared log when they are told they were read, which
 * shows both the order of the calls and whether the values were already in. SetUp installs the
 * transfers and empties that log; the second fixture leaves the style transfer out to show what
 * remains without it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/IMGUI/GUIStyleFieldTransfer.h"
#include "Modules/JSONSerialize/JSONSerializeModule.h"
#include "Modules/JSONSerialize/JsonFromJson.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Tests/Modules/JSONSerialize/JsonCommandText.h"
#include "Tests/Modules/JSONSerialize/JsonTransferTestTearDown.h"
#include "Tests/VuruzEngine/IMGUIModule/ManagedGUITestFixture.h"

// A behaviour with style fields, and a style whose after-read call is seen:
//   class StyledPanel : MonoBehaviour { public GUIStyle style; public GUIStyle[] styles; }
//   class CountingStyle : GUIStyle { void InternalOnAfterDeserialize() { ... } }
struct JsonStyleTests_StyledPanel
{
    // Stays first, because panels are cast to and from ScriptingObjectPtr and the inherited part
    // has to begin at the object's own address.
    VuruzEngine_MonoBehaviour base;
    GUIStyleObject* style;
    ScriptingArray* styles;
};
struct JsonStyleTests_CountingStyle
{
    // No fields are added, so a counting style can be handled through a GUIStyleObject pointer
    // like a plain one.
    VuruzEngine_GUIStyle base;
};
// Both classes are declared here because the code below uses VO2ROD_CLASS on them, while their
// definitions stand at the end of the file.
VO2ROD_DECLARE_CLASS(JsonStyleTests_StyledPanel);
VO2ROD_DECLARE_CLASS(JsonStyleTests_CountingStyle);

namespace
{
// The names of the styles told they were read, in call order.
std::vector<std::string>& AfterReadLog()
{
    // Built on first use and kept until the process ends, so entries would carry over from one
    // test to the next if SetUp did not clear them.
    static std::vector<std::string> log;
    return log;
}

void CountingStyle_InternalOnAfterDeserialize(JsonStyleTests_CountingStyle* self)
{
    // Copies the name as it is at the moment of the call. A call made before the values were read
    // would log "old" where the test expects "box".
    AfterReadLog().push_back(reinterpret_cast<GUIStyle*>(self->base.m_Ptr)->m_Name.c_str());
}

// The state of a new style: no background and opaque black text.
const char* const kDefaultState =
    "{\"m_Background\":{\"instanceID\":0},\"m_TextColor\":{\"r\":0.0,\"g\":0.0,\"b\":0.0,\"a\":1.0}}";
const char* const kZeroOffset = "{\"m_Left\":0,\"m_Right\":0,\"m_Top\":0,\"m_Bottom\":0}";

// Builds the text expected for a new style. Tests compare it as a whole, so the order of the
// members matters as much as their values: the name, eight states, four offsets, then the single
// values.
std::string DefaultStyleJson()
{
    // The name comes without a comma; each later member brings its own leading one, and the
    // closing brace arrives with the last piece.
    std::string text = "{\"m_Name\":\"\"";
    for (const char* state :
         {"m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"})
        text += std::string(",\"") + state + "\":" + kDefaultState;
    for (const char* offset : {"m_Border", "m_Margin", "m_Padding", "m_Overflow"})
        text += std::string(",\"") + offset + "\":" + kZeroOffset;
    // Rich text and stretch width are the two flags that are true in a new style, so a reader that
    // zeroed lacking members would differ here.
    return text + ",\"m_Font\":{\"instanceID\":0},\"m_FontSize\":0,\"m_FontStyle\":0,\"m_Alignment\":0,"
                  "\"m_WordWrap\":false,\"m_RichText\":true,\"m_TextClipping\":0,\"m_ImagePosition\":0,"
                  "\"m_ContentOffset\":{\"x\":0.0,\"y\":0.0},\"m_FixedWidth\":0.0,\"m_FixedHeight\":0.0,"
                  "\"m_StretchWidth\":true,\"m_StretchHeight\":false}";
}

class GUIStyleJsonFieldTest : public ManagedGUITest
{
protected:
    void SetUp() override
    {
        ManagedGUITest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be looked for here before more is set up.
        if (HasFatalFailure())
            return;
        JSONSerializeModule::Initialize();
        InstallManagedFieldTransfer();
        InitializeManagedTransferers();
        // The virtual call is made in SetUp, not in a constructor, so the derived fixture's answer
        // is the one that counts.
        if (WithGUIModule())
            InstallGUIStyleFieldTransfer();
        AfterReadLog().clear();
    }
    void TearDown() override
    {
        // Runs unconditionally, also when WithGUIModule answered false and after a SetUp that
        // stopped early, since gtest calls TearDown in both cases. The base fixture goes last
        // because it takes down the runtime state set up first.
        RemoveGUIStyleFieldTransfer();
        RemoveJsonFieldTransfer();
        ManagedGUITest::TearDown();
    }
    virtual bool WithGUIModule() const { return true; }

    static JsonStyleTests_StyledPanel* NewPanel()
    {
        // No constructor is run, so both style fields start out null; the overwriting test relies
        // on that for its empty panel.
        return reinterpret_cast<JsonStyleTests_StyledPanel*>(
            scripting_object_new(VO2ROD_CLASS(JsonStyleTests_StyledPanel)));
    }
    static GUIStyleObject* NewStyle(ScriptingClassPtr klass, const char* name)
    {
        GUIStyleObject* style = reinterpret_cast<GUIStyleObject*>(scripting_object_new(klass));
        ScriptingExceptionPtr exception = nullptr;
        // The constructor is looked up on GUIStyle itself even when klass is the counting class,
        // which declares none. It has to run before the name is set, because Native follows the
        // m_Ptr it fills in.
        scripting_method_invoke(scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_GUIStyle), ".ctor", 0),
                                &style->header, nullptr, &exception);
        EXPECT_EQ(nullptr, exception);
        Native(style).m_Name = name;
        return style;
    }
    static GUIStyleObject* CountingStyle(const char* name)
    {
        return NewStyle(VO2ROD_CLASS(JsonStyleTests_CountingStyle), name);
    }
    static ScriptingArray* StyleArray(std::initializer_list<GUIStyleObject*> styles)
    {
        // The element class is GUIStyle whatever the styles' own class is, so counting styles can
        // sit in an array that matches the declared field type.
        ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GUIStyle), sizeof(void*), styles.size());
        size_t i = 0;
        for (GUIStyleObject* style : styles)
            reinterpret_cast<GUIStyleObject**>(ScriptingArrayElements(array))[i++] = style;
        return array;
    }
    static GUIStyleObject* Element(ScriptingArray* array, size_t i)
    {
        return reinterpret_cast<GUIStyleObject**>(ScriptingArrayElements(array))[i];
    }
    static void Overwrite(const std::string& json, JsonStyleTests_StyledPanel* panel)
    {
        ScriptingExceptionPtr exception = nullptr;
        // The panel is the object to be filled, so styles already in its fields can be kept and
        // not replaced. An exception fails the test together with the text that caused it.
        JsonFromJson(core::string(json.c_str()), reinterpret_cast<ScriptingObjectPtr>(panel), nullptr, &exception);
        EXPECT_EQ(nullptr, exception) << json;
    }
    static std::string Text(JsonStyleTests_StyledPanel* panel)
    {
        return WriteWithJsonCommands(reinterpret_cast<ScriptingObjectPtr>(panel));
    }

    // A style unlike the default in every member group.
    static GUIStyleObject* DistinctStyle(const char* name, int32_t seed)
    {
        GUIStyleObject* style = NewStyle(VO2ROD_CLASS(VuruzEngine_GUIStyle), name);
        GUIStyle& record = Native(style);
        // The seed goes into the hover background, the bottom border and the font size. Seed 2
        // gives 9, 2 and 14, so two elements of one array cannot change places unnoticed.
        record.m_States[GUIStyle::kHover] = {7 + seed, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f)};
        record.m_States[GUIStyle::kOnFocused].textColor = ColorRGBAf(1.0f, 0.0f, 0.0f, 0.5f);
        // Offsets are given as left, right, top, bottom, the order in which they are written.
        record.m_Offsets[GUIStyle::kBorder] = {1, 2, 3, seed};
        record.m_Offsets[GUIStyle::kOverflow] = {-1, -2, -3, -4};
        record.m_Font = 9;
        record.m_FontSize = 12 + seed;
        record.m_FontStyle = 2;
        record.m_Alignment = 4;
        // Each flag here and below is the opposite of its default, so a flag that was skipped
        // would show.
        record.m_WordWrap = 1;
        record.m_RichText = 0;
        record.m_TextClipping = 1;
        record.m_ImagePosition = 3;
        // The fractions used in this record are exact in binary floating point, so the written
        // text has no rounding digits and can be compared literally.
        record.m_ContentOffset = Vector2f(2.0f, -3.5f);
        record.m_FixedWidth = 40.5f;
        record.m_FixedHeight = 21.0f;
        record.m_StretchWidth = 0;
        record.m_StretchHeight = 1;
        return style;
    }
};

// The same setup minus the style transfer; the other transfers are still installed.
class GUIStyleJsonWithoutGUIModuleTest : public GUIStyleJsonFieldTest
{
protected:
    bool WithGUIModule() const override { return false; }
};

// New styles are compared as one whole text, which fixes the member order and the array form. The
// distinct style is then checked by fragments.
TEST_F(GUIStyleJsonFieldTest, StyleFieldsWriteEveryMemberOfTheRecord)
{
    JsonStyleTests_StyledPanel* panel = NewPanel();
    panel->style = GUIStyle_New();
    panel->styles = StyleArray({GUIStyle_New(), GUIStyle_New()});
    EXPECT_EQ("{\"style\":" + DefaultStyleJson() + ",\"styles\":[" + DefaultStyleJson() + "," + DefaultStyleJson() +
                  "]}",
              Text(panel));

    panel->style = DistinctStyle("box", 0);
    const std::string text = Text(panel);
    // The first fragment begins with the panel's opening brace, so it fixes the style as the first
    // field and the name as its first member. The last runs from the overflow to the style's
    // closing brace and so fixes the order of the single values.
    for (const char* member :
         {"{\"style\":{\"m_Name\":\"box\",\"m_Normal\":",
          ",\"m_OnFocused\":{\"m_Background\":{\"instanceID\":0},"
          "\"m_TextColor\":{\"r\":1.0,\"g\":0.0,\"b\":0.0,\"a\":0.5}}",
          "\"m_Hover\":{\"m_Background\":{\"instanceID\":7},\"m_TextColor\":{\"r\":0.25,\"g\":0.5,\"b\":0.75,\"a\":1.0}"
          "}",
          "\"m_Overflow\":{\"m_Left\":-1,\"m_Right\":-2,\"m_Top\":-3,\"m_Bottom\":-4},\"m_Font\":{\"instanceID\":9},"
          "\"m_FontSize\":12,\"m_FontStyle\":2,\"m_Alignment\":4,\"m_WordWrap\":true,\"m_RichText\":false,"
          "\"m_TextClipping\":1,\"m_ImagePosition\":3,\"m_ContentOffset\":{\"x\":2.0,\"y\":-3.5},"
          "\"m_FixedWidth\":40.5,\"m_FixedHeight\":21.0,\"m_StretchWidth\":false,\"m_StretchHeight\":true}"})
        EXPECT_NE(std::string::npos, text.find(member)) << member << "\n" << text;
}

// Null fields get new styles; styles already there are kept, filled and told once each, after their
// values are in.
TEST_F(GUIStyleJsonFieldTest, OverwritingReadsStylesBackAndTellsEachOnce)
{
    JsonStyleTests_StyledPanel* source = NewPanel();
    source->style = DistinctStyle("box", 0);
    source->styles = StyleArray({DistinctStyle("first", 1), DistinctStyle("second", 2)});
    const std::string json = Text(source);

    JsonStyleTests_StyledPanel* empty = NewPanel();
    // Text written from one panel and read into another must write out identically, which covers
    // the members without listing them.
    Overwrite(json, empty);
    ASSERT_NE(nullptr, empty->style);
    ASSERT_NE(nullptr, empty->styles);
    EXPECT_EQ(json, Text(empty));
    // Styles made for null fields are of the declared class, not the counting one, so nothing
    // reaches the log.
    EXPECT_TRUE(AfterReadLog().empty());

    JsonStyleTests_StyledPanel* held = NewPanel();
    GUIStyleObject* style = CountingStyle("old");
    ScriptingArray* styles = StyleArray({CountingStyle("old0"), CountingStyle("old1")});
    held->style = style;
    held->styles = styles;
    Overwrite(json, held);
    // Pointers are compared, not contents: a script that holds a reference to the style or the
    // array must still see the object that was filled.
    EXPECT_EQ(style, held->style);
    EXPECT_EQ(styles, held->styles);
    EXPECT_EQ(json, Text(held));
    // The new names prove that the calls came after the values were read, and the order is the
    // field first, then the array elements by index.
    EXPECT_EQ((std::vector<std::string>{"box", "first", "second"}), AfterReadLog());
    // The second element came from seed 2, so its font size is 12 + 2.
    EXPECT_EQ(14, Native(Element(held->styles, 1)).m_FontSize);
}

// A style member the text lacks leaves the field alone, untold; a style node that lacks members
// gives those the defaults of a new style.
TEST_F(GUIStyleJsonFieldTest, MissingStyleMembersLeaveTheFieldsUntold)
{
    JsonStyleTests_StyledPanel* panel = NewPanel();
    GUIStyleObject* style = CountingStyle("kept");
    Native(style).m_FontSize = 30;
    panel->style = style;
    panel->styles = StyleArray({CountingStyle("kept0")});
    const std::string before = Text(panel);
    // The text has neither style member, so the fields must write out exactly as before.
    Overwrite("{\"other\":1}", panel);
    EXPECT_EQ(before, Text(panel));
    EXPECT_TRUE(AfterReadLog().empty());

    // Only the font size is given. It becomes 20 instead of 30, while the name falls back from
    // "kept" to the empty default.
    Overwrite("{\"style\":{\"m_FontSize\":20}}", panel);
    EXPECT_EQ(style, panel->style);
    EXPECT_EQ(20, Native(style).m_FontSize);
    EXPECT_EQ("", std::string(Native(style).m_Name.c_str()));
    EXPECT_EQ("kept0", std::string(Native(Element(panel->styles, 0)).m_Name.c_str()));
    // One entry that is an empty string, not an empty log: the style was told once, after its name
    // had been reset. The array was absent from the text, so its element adds nothing.
    EXPECT_EQ((std::vector<std::string>{""}), AfterReadLog());
}

// Without the GUI module a style is a serializable class with no stored fields of its own: its record
// is neither printed nor read, and nothing is told.
TEST_F(GUIStyleJsonWithoutGUIModuleTest, StyleRecordsAreNeitherWrittenNorRead)
{
    JsonStyleTests_StyledPanel* panel = NewPanel();
    GUIStyleObject* style = CountingStyle("kept");
    panel->style = style;
    panel->styles = StyleArray({CountingStyle("kept0")});
    // The fields themselves are still written, each style as an empty object.
    EXPECT_EQ("{\"style\":{},\"styles\":[{}]}", Text(panel));
    Overwrite("{\"style\":{\"m_Name\":\"read\",\"m_FontSize\":5},\"styles\":[{\"m_Name\":\"read\"}]}", panel);
    EXPECT_EQ(style, panel->style);
    EXPECT_EQ("kept", std::string(Native(style).m_Name.c_str()));
    // Zero is the font size of a new style, so the 5 in the text was not taken over.
    EXPECT_EQ(0, Native(style).m_FontSize);
    ASSERT_EQ(1u, panel->styles->length);
    EXPECT_EQ("kept0", std::string(Native(Element(panel->styles, 0)).m_Name.c_str()));
    EXPECT_TRUE(AfterReadLog().empty());
}
} // namespace

// The first test expects style ahead of styles in the text, the order in which the fields are
// declared here.
VO2ROD_CLASS_BEGIN(JsonStyleTests_StyledPanel, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngineTests", "StyledPanel",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(style, "VuruzEngine.GUIStyle", kFieldAttrPublic);
VO2ROD_FIELD(styles, "VuruzEngine.GUIStyle[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(JsonStyleTests_CountingStyle, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngineTests", "CountingStyle",
                   VO2ROD_DEF(VuruzEngine_GUIStyle), kTypeAttrPublic)
VO2ROD_METHOD("InternalOnAfterDeserialize", CountingStyle_InternalOnAfterDeserialize, "System.Void", "",
              kMethodAttrPublic);
VO2ROD_CLASS_END()
