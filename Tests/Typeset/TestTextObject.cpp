/*
 * Registers a small concrete text class with the scripting runtime and implements the helpers of
 * the fixture that uses it. Creating a text adds that class as a script component on a new UI
 * object and gives it fresh text info. The other helpers turn strings and character buffers into
 * plain code lists for comparison.
 */
#include "Tests/Typeset/TestTextObject.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/TypesetImage.h"
#include "Tests/UI/Widgets/WidgetTestSupport.h"
#include "Typeset/TextInfo.h"

namespace
{
void TestText_ctor(TypesetTests_Text* self)
{
    TYP_Text_ctor(&self->base);
}

// Leaves the array alone and reports 0 characters, so no layout data is prepared. The counter
// shows whether the sizing step was reached.
int32_t TestText_SetArraySizes(TypesetTests_Text* self, ScriptingArray*)
{
    self->arraySizesCalls += 1;
    return 0;
}
} // namespace

VO2ROD_CLASS_BEGIN(TypesetTests_Text, VUZ_TYPESET_IMAGE, "TypesetTests", "TestText", VO2ROD_DEF(Typeset_TYP_Text),
                   kTypeAttrPublic)
    VO2ROD_FIELD(arraySizesCalls, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", TestText_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // The name, signature and virtual flag have to match the base method for calls made through
    // the base class to land on the counting version.
    VO2ROD_METHOD("SetArraySizes", TestText_SetArraySizes, "System.Int32", "System.Int32[]",
                  kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()

TypesetTests_Text* TextObjectTest::NewText()
{
    GameObject& go = NewUIObject("Text", "CanvasRenderer");
    TypesetTests_Text* text =
        reinterpret_cast<TypesetTests_Text*>(AddScriptComponent(go, VO2ROD_CLASS(TypesetTests_Text)));
    EXPECT_NE(nullptr, text);
    // The expectation above does not leave the function, so a failed creation still needs this
    // check before the text is touched.
    if (text != nullptr)
        text->base.m_textInfo = TYP_TextInfo_New(&text->base);
    return text;
}

std::vector<int32_t> TextObjectTest::Codes(const Typeset_TYP_Text* text)
{
    std::vector<int32_t> codes;
    // A text that has not been parsed may have no buffer yet, which reads as no characters. The
    // loop below also stops at the buffer's length, in case no 0 is found.
    if (text->m_charBuffer == nullptr)
        return codes;
    const int32_t* items = vo2rod_collections::Elements<int32_t>(text->m_charBuffer);
    for (uintptr_t i = 0; i < text->m_charBuffer->length && items[i] != 0; ++i)
        codes.push_back(items[i]);
    return codes;
}

ScriptingString* TextObjectTest::Str(const std::u16string& units)
{
    return scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(units.data()),
                                      static_cast<int32_t>(units.size()));
}

// Widens each UTF-16 unit by itself, so a surrogate pair becomes two entries and not one code
// point.
std::vector<int32_t> TextObjectTest::CodesOf(const std::u16string& units)
{
    return std::vector<int32_t>(units.begin(), units.end());
}
