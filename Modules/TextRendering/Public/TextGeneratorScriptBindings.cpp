/*
 * Connects the managed text generator to its native TextGenerator. Create hands the native pointer
 * out as an integer and Destroy takes it back; in between, Populate packs the flat argument list
 * into settings and runs the layout. The list calls then copy the stored arrays into managed
 * lists, and the extents and count calls read single results. Nothing is laid out again by a
 * getter, so the answers belong to the last successful Populate.
 */
#include "Modules/TextRendering/Public/Font.h"
#include "Modules/TextRendering/Public/TextGenerator.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/TextRenderingScriptingClasses.h"

// The native side of the managed text generator's internal calls: the generator object's first
// field is the native TextGenerator.

namespace InternalCalls
{
#define TEXT_GENERATOR_INTERNAL_CALL_DECLARE_Native(id) id##_Function id;
#define TEXT_GENERATOR_INTERNAL_CALL_DECLARE_Stub(id)
// Each list entry first names its function type. The last argument then selects the macro above by
// token pasting: Native declares the function with that type, Stub declares nothing more. A
// definition below whose signature differs from the list therefore fails to compile.
#define INTERNAL_CALL(id, name, parameters, type, native) \
    using id##_Function = type;                           \
    TEXT_GENERATOR_INTERNAL_CALL_DECLARE_##native(id)
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
#undef TEXT_GENERATOR_INTERNAL_CALL_DECLARE_Stub
#undef TEXT_GENERATOR_INTERNAL_CALL_DECLARE_Native
} // namespace InternalCalls

using TextRendering::Font;
using TextRendering::TextGenerator;

namespace
{
// The layout of a managed List`1 that the copies fill.
struct ManagedListFields
{
    // CopyToList writes through a cast to this struct, so the field order and sizes must match the
    // managed class exactly.
    ScriptingObject header;
    ScriptingArrayPtr items;
    int32_t size;
    int32_t version;
};

// Replaces the list's contents with a raw copy of the values. T must have the same byte layout as
// the managed element class, since elements are not converted one by one.
template <typename T>
void CopyToList(ScriptingObjectPtr list, const dynamic_array<T>& values, ScriptingClassPtr elementClass,
                const char* nullMessage)
{
    if (list == nullptr)
        RaiseArgumentException("%s", nullMessage);
    ManagedListFields& fields = *reinterpret_cast<ManagedListFields*>(list);
    const uint32_t count = uint32_t(values.size());
    // An array that is large enough is reused: with room for 8, 5 values keep it and 12 values get
    // a new array of 12. Old elements beyond the new size stay in the array but lie outside the
    // list.
    if (fields.items == nullptr || scripting_array_length_u32(fields.items) < count)
        fields.items = scripting_array_new(elementClass, sizeof(T), count);
    if (count != 0)
        std::memcpy(scripting_array_element_address(fields.items, sizeof(T), 0), values.data(), count * sizeof(T));
    fields.size = int32_t(count);
    // Managed enumerators compare this number, so raising it lets one already running notice that
    // the list changed.
    ++fields.version;
}

const TextRenderingScriptingClasses& Classes()
{
    return GetTextRenderingScriptingClassesPublic();
}
} // namespace

// The caller owns the object and must pass the same value to TextGenerator_Internal_Destroy once.
intptr_t InternalCalls::TextGenerator_Internal_Create()
{
    return reinterpret_cast<intptr_t>(new TextGenerator());
}

// Deletes the object with its arrays. Zero is harmless, as deleting a null pointer does nothing.
void InternalCalls::TextGenerator_Internal_Destroy(intptr_t generator)
{
    delete reinterpret_cast<TextGenerator*>(generator);
}

ScriptingBool InternalCalls::TextGenerator_Populate_Internal_Injected(
    ScriptingObjectPtr self, ScriptingStringPtr text, ScriptingObjectPtr font, void* color, int32_t fontSize,
    float scaleFactor, float lineSpacing, int32_t style, ScriptingBool richText, ScriptingBool resizeTextForBestFit,
    int32_t resizeTextMinSize, int32_t resizeTextMaxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
    ScriptingBool updateBounds, int32_t anchor, float extentsX, float extentsY, float pivotX, float pivotY,
    ScriptingBool generateOutOfBounds, ScriptingBool alignByGeometry, uint32_t* error)
{
    TextGenerator& generator = GetRequiredNativePointer<TextGenerator>(self);
    TextRendering::TextGenerationSettings settings;
    // The font may be null; Populate then fails with kNoFont, which reaches the caller through
    // error.
    settings.font = GetOptionalEngineObject<Font>(font);
    // The color arrives by address and must point to a ColorRGBAf, which is copied here.
    settings.color = *static_cast<const ColorRGBAf*>(color);
    settings.fontSize = fontSize;
    settings.scaleFactor = scaleFactor;
    settings.lineSpacing = lineSpacing;
    settings.fontStyle = uint32_t(style);
    settings.richText = richText != 0;
    settings.bestFit = resizeTextForBestFit != 0;
    settings.bestFitMinSize = resizeTextMinSize;
    settings.bestFitMaxSize = resizeTextMaxSize;
    settings.verticalOverflow = verticalOverflow;
    settings.horizontalOverflow = horizontalOverflow;
    settings.updateBounds = updateBounds != 0;
    settings.anchor = anchor;
    settings.generationExtents = Vector2f(extentsX, extentsY);
    settings.pivot = Vector2f(pivotX, pivotY);
    settings.generateOutOfBounds = generateOutOfBounds != 0;
    settings.alignByGeometry = alignByGeometry != 0;
    // Populate takes UTF-8 and converts it to UTF-16 itself, so the character indices in the
    // results count UTF-16 units.
    const std::string utf8 = scripting_string_to_utf8(text);
    uint32_t result = 0;
    const bool populated = generator.Populate(utf8, settings, result);
    // Written on success as well, because a populated text can still carry error flags from the
    // layout.
    if (error != nullptr)
        *error = result;
    return populated ? 1 : 0;
}

// Copies four vertices for each character slot, in text order, including slots that draw nothing
// such as spaces and tag characters.
void InternalCalls::TextGenerator_GetVerticesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    const TextGenerator& generator = GetRequiredNativePointer<TextGenerator>(self);
    CopyToList(list, generator.GetVertices(), Classes().uiVertex, "The vertices list cannot be null");
}

void InternalCalls::TextGenerator_GetCharactersInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    const TextGenerator& generator = GetRequiredNativePointer<TextGenerator>(self);
    CopyToList(list, generator.GetCharacters(), Classes().uiCharInfo, "The characters list cannot be null");
}

void InternalCalls::TextGenerator_GetLinesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    const TextGenerator& generator = GetRequiredNativePointer<TextGenerator>(self);
    CopyToList(list, generator.GetLines(), Classes().uiLineInfo, "The lines list cannot be null");
}

// The origin is fixed at zero; the size is the scaled box, or the text's own bounds where Populate
// was told to update them.
void InternalCalls::TextGenerator_get_rectExtents_Injected(ScriptingObjectPtr self, void* rect)
{
    const TextGenerator& generator = GetRequiredNativePointer<TextGenerator>(self);
    *static_cast<Rectf*>(rect) = Rectf{0, 0, generator.GetRectWidth(), generator.GetRectHeight()};
}

// Counts one slot more than the text has units, for the line end the layout adds: "abc" gives 4.
// Text cut off by the height limit gives fewer. After a failed Populate the count is 0, whatever
// the arrays still hold.
int32_t InternalCalls::TextGenerator_get_characterCount(ScriptingObjectPtr self)
{
    const TextGenerator& generator = GetRequiredNativePointer<TextGenerator>(self);
    return generator.IsPopulated() ? int32_t(generator.GetCharacters().size()) : 0;
}

// The added line end closes a line too, so an empty text that fits has one line and "abc" followed
// by a line feed has two.
int32_t InternalCalls::TextGenerator_get_lineCount(ScriptingObjectPtr self)
{
    const TextGenerator& generator = GetRequiredNativePointer<TextGenerator>(self);
    return generator.IsPopulated() ? int32_t(generator.GetLines().size()) : 0;
}
