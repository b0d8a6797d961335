/*
 * Writes a skin's managed fields to bytes, reads them into new skins by two different readers and
 * compares the styles member by member. StoredFields presents the managed instance as the root
 * object that the stream helpers write, describe and read. Describe turns a style into one line of
 * text, so a single comparison covers its members and a failure prints both sides. The fixture
 * installs the field transfer for the length of each test, and without it the styles could not be
 * carried.
 */
#include <gtest/gtest.h>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "Modules/IMGUI/GUISkinStyleNames.h"
#include "Modules/IMGUI/GUIStyleFieldTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/VuruzEngine/IMGUIModule/ManagedGUITestFixture.h"

namespace
{
// The stored fields of one managed instance as the root of a transfer.
struct StoredFields
{
    ScriptingObjectPtr instance;
    static const char* GetTypeString() { return "GUISkin"; }
    // One template serves the writer, the type tree generator and both readers. The fields come
    // from the instance's own class, so each of them walks the same list.
    template <class T> void Transfer(T& transfer)
    {
        TransferManagedFields(transfer, instance, scripting_object_get_class(instance), nullptr);
    }
};

// Floats print with the stream's default six significant digits, so values that differ by less
// look equal. A member added to the style must be added here too, or its loss goes unnoticed.
std::string Describe(const GUIStyle& style)
{
    std::ostringstream text;
    text << style.m_Name.c_str();
    for (const GUIStyleState& state : style.m_States)
        text << " [" << state.background << " " << state.textColor.r << "," << state.textColor.g << ","
             << state.textColor.b << "," << state.textColor.a << "]";
    for (const RectOffset& offset : style.m_Offsets)
        text << " (" << offset.left << " " << offset.right << " " << offset.top << " " << offset.bottom << ")";
    // The casts print the flags as numbers, where a byte-sized one would otherwise come out as a
    // raw character.
    text << " font " << style.m_Font << " size " << style.m_FontSize << " style " << style.m_FontStyle << " align "
         << style.m_Alignment << " wrap " << int(style.m_WordWrap) << " rich " << int(style.m_RichText) << " clip "
         << style.m_TextClipping << " image " << style.m_ImagePosition << " offset " << style.m_ContentOffset.x << ","
         << style.m_ContentOffset.y << " fixed " << style.m_FixedWidth << "x" << style.m_FixedHeight << " stretch "
         << int(style.m_StretchWidth) << int(style.m_StretchHeight);
    return text.str();
}

class GUIStyleFieldStoreTest : public ManagedGUITest
{
protected:
    void SetUp() override
    {
        ManagedGUITest::SetUp();
        // A failed ASSERT in the base returns only from that function, so the check stops the
        // set-up from going on with a half-built fixture.
        if (HasFatalFailure())
            return;
        // The general field transfer goes in first and the style part last. TearDown removes them
        // in the opposite order, before the base fixture goes.
        InstallManagedFieldTransfer();
        InitializeManagedTransferers();
        InstallGUIStyleFieldTransfer();
    }
    void TearDown() override
    {
        RemoveGUIStyleFieldTransfer();
        RemoveManagedFieldTransfer();
        ManagedGUITest::TearDown();
    }
    static GUIStyleObject* NamedStyle(const char* name)
    {
        GUIStyleObject* style = GUIStyle_New();
        GUIStyle_set_name(style, scripting_string_new(name));
        return style;
    }
};

// Every member of a style a skin holds, in a built-in slot and among the custom styles, comes back
// from the stored bytes whichever reader reads them.
TEST_F(GUIStyleFieldStoreTest, AWrittenSkinReadsBackWithItsStyleValues)
{
    // A reference into the skin's own style, so the assignments below change what is written.
    GUIStyle& button = Native(GUISkin_GetSlot(m_Skin, kSkinButton));
    button.m_Name = "button";
    button.m_States[GUIStyle::kNormal].textColor = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    button.m_States[GUIStyle::kHover].textColor = ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f);
    button.m_States[GUIStyle::kActive].textColor = ColorRGBAf(0.0f, 1.0f, 0.0f, 0.5f);
    button.m_States[GUIStyle::kOnFocused].textColor = ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f);
    // The sixteen offsets all differ, so two swapped sides or two swapped offsets would show in
    // the comparison.
    button.m_Offsets[GUIStyle::kBorder] = {1, 2, 3, 4};
    button.m_Offsets[GUIStyle::kMargin] = {5, 6, 7, 8};
    button.m_Offsets[GUIStyle::kPadding] = {9, 10, 11, 12};
    button.m_Offsets[GUIStyle::kOverflow] = {-1, -2, -3, -4};
    button.m_FontSize = 17;
    button.m_FontStyle = 2;
    button.m_Alignment = 4;
    button.m_WordWrap = 1;
    button.m_RichText = 0;
    button.m_TextClipping = 1;
    button.m_ImagePosition = 2;
    button.m_ContentOffset = Vector2f(2.0f, -3.0f);
    button.m_FixedWidth = 40.0f;
    button.m_FixedHeight = 21.5f;
    button.m_StretchWidth = 0;
    button.m_StretchHeight = 1;
    ScriptingArray* custom = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GUIStyle), sizeof(void*), 2);
    reinterpret_cast<GUIStyleObject**>(ScriptingArrayElements(custom))[0] = NamedStyle("first");
    reinterpret_cast<GUIStyleObject**>(ScriptingArrayElements(custom))[1] = NamedStyle("second");
    GUISkin_set_customStyles(m_Skin, custom);
    // The header at the start of the skin stands for the managed instance itself.
    StoredFields source = {&m_Skin->base.base.header};
    const std::vector<uint8_t> bytes = WriteStream(source);
    TypeTree tree;
    // Generated from the same instance as the bytes, so the tree describes exactly their layout.
    GenerateTree(source, tree);

    // The binary reader takes the bytes in the order the fields are declared, and the other one is
    // led by the stored type tree. Both must give the same result.
    const struct
    {
        const char* reader;
        std::function<bool(StoredFields&)> read;
    } readers[] = {
        {"binary", [&](StoredFields& into) { return ReadStream(bytes, into); }},
        {"by type tree", [&](StoredFields& into) { return ReadConverting(tree, bytes, into); }},
    };
    for (const auto& r : readers)
    {
        SCOPED_TRACE(r.reader);
        // Each reader fills a new skin, so values left by the first cannot hide a failure of the
        // second.
        VuruzEngine_GUISkin* loaded = MakeSkin();
        ASSERT_NE(nullptr, loaded);
        StoredFields into = {&loaded->base.base.header};
        ASSERT_TRUE(r.read(into));
        for (size_t slot = 0; slot < kGUISkinStyleCount; ++slot)
        {
            GUIStyleObject* style = GUISkin_GetSlot(loaded, static_cast<GUISkinSlot>(slot));
            ASSERT_NE(nullptr, style) << slot;
            EXPECT_EQ(Describe(Native(GUISkin_GetSlot(m_Skin, static_cast<GUISkinSlot>(slot)))), Describe(Native(style)));
        }
        // Reads two values through the public getters as well, which shows that the managed style
        // and the native one agree after loading.
        EXPECT_EQ("button", scripting_string_to_utf8(GUIStyle_get_name(GUISkin_GetSlot(loaded, kSkinButton))));
        EXPECT_EQ(21.5f, GUIStyle_get_fixedHeight(GUISkin_GetSlot(loaded, kSkinButton)));
        ASSERT_NE(nullptr, loaded->m_CustomStyles);
        ASSERT_EQ(2u, loaded->m_CustomStyles->length);
        // The name of the last element shows that the order of the custom styles is kept, not only
        // their number.
        EXPECT_STREQ("second", Native(reinterpret_cast<GUIStyleObject**>(ScriptingArrayElements(loaded->m_CustomStyles))[1]).m_Name.c_str());
    }
}
} // namespace
