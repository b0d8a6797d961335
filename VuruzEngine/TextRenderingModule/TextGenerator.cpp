/*
 * Lays out text through the engine's native generator and keeps the last result so that equal
 * requests cost nothing. The populate and preferred-size calls funnel into
 * TextGenerator_PopulateWithError, which compares text and settings with the stored ones and
 * either returns the stored error code or runs PopulateAlways. A new population marks the vertex,
 * character and line lists stale, and their getters refill them from the engine on the next read.
 * The native generator lives from the constructor to Dispose, so layout calls belong between the
 * two. The rest sets up the default UI vertex and registers the types with the scripting runtime.
 */
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"
#include <cstring>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/TextRenderingModule/TextRenderingModuleImage.h"

namespace
{
ScriptingObjectPtr Self(VuruzEngine_TextGenerator* self)
{
    return reinterpret_cast<ScriptingObjectPtr>(self);
}

// The cast works because VuruzEngine_Object is the first member of VuruzEngine_Font, so both share
// one address.
VuruzEngine_Object* AsObject(VuruzEngine_Font* font)
{
    return reinterpret_cast<VuruzEngine_Object*>(font);
}

// Approximate per channel, so tiny float rounding in a color does not force a new layout.
bool CompareColors(const VuruzEngine_Color& a, const VuruzEngine_Color& b)
{
    return Mathf_Approximately(a.r, b.r) && Mathf_Approximately(a.g, b.g) && Mathf_Approximately(a.b, b.b) &&
           Mathf_Approximately(a.a, b.a);
}

bool CompareVector2(const VuruzEngine_Vector2& a, const VuruzEngine_Vector2& b)
{
    return Mathf_Approximately(a.x, b.x) && Mathf_Approximately(a.y, b.y);
}

// Compares contents, so two separate string objects with the same text count as equal. A null
// string equals only another null, never an empty one.
bool SameString(ScriptingString* a, ScriptingString* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    // Characters are two bytes wide, so a length of 3 compares 6 bytes. The lengths are checked
    // first, which keeps memcmp from reading past the shorter string.
    const int32_t length = scripting_string_length(a);
    return length == scripting_string_length(b) &&
           std::memcmp(scripting_string_chars(a), scripting_string_chars(b), size_t(length) * 2) == 0;
}

// Logs through the default logger with the font as context and its name as the argument.
void LogAboutFont(bool error, ScriptingObject* context, VuruzEngine_Font* font, const char* format)
{
    // A one-element object array; the slots are pointer-sized because they hold references. Slot 0
    // supplies the '{0}' of the format.
    ScriptingArray* args = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(void*), 1);
    *static_cast<ScriptingString**>(scripting_array_element_address(args, sizeof(void*), 0)) =
        EngineObject_get_name(AsObject(font));
    if (error)
        Debug_LogErrorFormatWithContext(context, scripting_string_new(format), args);
    else
        Debug_LogWarningFormatWithContext(context, scripting_string_new(format), args);
}

// Works on its own copy and returns what the engine should be given. With a dynamic font nothing
// changes. Otherwise size, style and best fit are reset: a fontSize of 24 on a non-dynamic font
// becomes 0 after one warning. The caller's settings stay as they were.
VuruzEngine_TextGenerationSettings ValidatedSettings(VuruzEngine_TextGenerationSettings settings)
{
    VuruzEngine_Font* font = settings.font;
    // Testing for null first keeps Font_get_dynamic from being called without a font.
    if (font != nullptr && Font_get_dynamic(font))
        return settings;
    ScriptingObject* context = reinterpret_cast<ScriptingObject*>(font);
    // One warning covers both overrides, and none is logged when both are already 0.
    if (settings.fontSize != 0 || settings.fontStyle != 0)
    {
        // Without a font there is no name to report, so the values are reset silently;
        // PopulateAlways then reports the missing font through its error code.
        if (font != nullptr)
            LogAboutFont(false, context, font,
                         "Font size and style overrides are only supported for dynamic fonts. Font '{0}' is not dynamic.");
        settings.fontSize = 0;
        settings.fontStyle = 0;
    }
    // Checked apart from size and style, so one call can log two warnings for the same font.
    if (settings.resizeTextForBestFit)
    {
        if (font != nullptr)
            LogAboutFont(false, context, font, "BestFit is only supported for dynamic fonts. Font '{0}' is not dynamic.");
        settings.resizeTextForBestFit = false;
    }
    return settings;
}

// Generates without looking at the cache and records everything the next cache check needs. The
// result is an error code, 0 for success.
int32_t PopulateAlways(VuruzEngine_TextGenerator* self, ScriptingString* text,
                       const VuruzEngine_TextGenerationSettings& given)
{
    self->m_LastString = text;
    // Set before the outcome is known, so a failure is cached too: repeating a call that had no
    // font returns the same error from the cache.
    self->m_HasGenerated = true;
    // The three lists still hold the previous layout; clearing the flags makes their getters fetch
    // again.
    self->m_CachedVerts = self->m_CachedCharacters = self->m_CachedLines = false;
    // Stores the settings as given, not the validated ones. The next call brings unvalidated
    // settings, so storing the reset values would make a fontSize of 24 differ from the stored 0
    // and regenerate, with a warning, every time.
    self->m_LastSettings = given;
    const VuruzEngine_TextGenerationSettings s = ValidatedSettings(given);
    // Stays 0 unless the font is missing or the engine writes an error through the pointer passed
    // below.
    uint32_t error = 0;
    // Asks the engine object's own conversion to bool rather than testing the pointer, and skips
    // the native call when it says no.
    if (!EngineObject_op_Implicit(AsObject(s.font)))
        error = kTextGenerationErrorNoFont;
    else
    {
        // A local copy, because the binding takes the color by address and s is const.
        VuruzEngine_Color color = s.color;
        // The arguments go by position, in an order that differs from the struct: scaleFactor
        // comes before lineSpacing, and verticalOverflow before horizontalOverflow. Neighbors
        // often share a type, so a swap would still compile.
        Binding::TextGenerator_Populate_Internal_Injected::Call(
            Self(self), text, reinterpret_cast<ScriptingObjectPtr>(s.font), &color, s.fontSize, s.scaleFactor,
            s.lineSpacing, s.fontStyle, s.richText, s.resizeTextForBestFit, s.resizeTextMinSize, s.resizeTextMaxSize,
            s.verticalOverflow, s.horizontalOverflow, s.updateBounds, s.textAnchor, s.generationExtents.x,
            s.generationExtents.y, s.pivot.x, s.pivot.y, s.generateOutOfBounds, s.alignByGeometry, &error);
    }
    // Despite its name, m_LastValid holds the error code, so 0 means the last population
    // succeeded.
    self->m_LastValid = int32_t(error);
    return int32_t(error);
}
} // namespace

// Decides whether a cached layout can be reused. Integers and flags must match exactly, floats
// approximately, and fonts by engine object equality. A fontSize of 14 against 15 is therefore a
// miss. A new setting that affects layout has to be added here, or a change to it would return the
// old result.
bool TextGenerationSettings_Equals(VuruzEngine_TextGenerationSettings* self, VuruzEngine_TextGenerationSettings other)
{
    const VuruzEngine_TextGenerationSettings& s = *self;
    return CompareColors(s.color, other.color) && s.fontSize == other.fontSize &&
           Mathf_Approximately(s.scaleFactor, other.scaleFactor) && s.resizeTextMinSize == other.resizeTextMinSize &&
           s.resizeTextMaxSize == other.resizeTextMaxSize && Mathf_Approximately(s.lineSpacing, other.lineSpacing) &&
           s.fontStyle == other.fontStyle && s.richText == other.richText && s.textAnchor == other.textAnchor &&
           s.alignByGeometry == other.alignByGeometry && s.resizeTextForBestFit == other.resizeTextForBestFit &&
           s.resizeTextMinSize == other.resizeTextMinSize && s.resizeTextMaxSize == other.resizeTextMaxSize &&
           s.updateBounds == other.updateBounds && s.horizontalOverflow == other.horizontalOverflow &&
           s.verticalOverflow == other.verticalOverflow && CompareVector2(s.generationExtents, other.generationExtents) &&
           CompareVector2(s.pivot, other.pivot) && EngineObject_op_Equality(AsObject(s.font), AsObject(other.font));
}

void TextGenerator_ctor(VuruzEngine_TextGenerator* self)
{
    TextGenerator_ctor(self, 50);
}

// Creates the native generator and the three lists that the getters later refill. Vertices get
// four slots for each character slot: a capacity of 50 reserves 51 characters and 204 vertices,
// while lines start at 20 whatever the argument.
void TextGenerator_ctor(VuruzEngine_TextGenerator* self, int32_t initialCapacity)
{
    self->m_Ptr = Binding::TextGenerator_Internal_Create::Call();
    self->m_Verts = List_New<VuruzEngine_UIVertex>((initialCapacity + 1) * 4);
    self->m_Characters = List_New<VuruzEngine_UICharInfo>(initialCapacity + 1);
    self->m_Lines = List_New<VuruzEngine_UILineInfo>(20);
}

// Can be called repeatedly: the pointer is zeroed after the destroy call, so a second Dispose, or
// the finalizer after it, does nothing.
void TextGenerator_Dispose(VuruzEngine_TextGenerator* self)
{
    if (self->m_Ptr != 0)
    {
        Binding::TextGenerator_Internal_Destroy::Call(self->m_Ptr);
        self->m_Ptr = 0;
    }
}

// Releases the native generator of an object that was not disposed explicitly.
void TextGenerator_Finalize(VuruzEngine_TextGenerator* self)
{
    TextGenerator_Dispose(self);
}

// Makes the next populate call go to the engine even for the same text and settings. The list
// flags are left alone, so until then the list getters keep returning what they already fetched.
void TextGenerator_Invalidate(VuruzEngine_TextGenerator* self)
{
    self->m_HasGenerated = false;
}

// Has the engine fill the caller's list directly, bypassing m_CachedCharacters.
// TextGenerator_get_characters uses it with the generator's own list.
void TextGenerator_GetCharacters(VuruzEngine_TextGenerator* self, ManagedList<VuruzEngine_UICharInfo>* characters)
{
    Binding::TextGenerator_GetCharactersInternal::Call(Self(self), reinterpret_cast<ScriptingObjectPtr>(characters));
}

void TextGenerator_GetLines(VuruzEngine_TextGenerator* self, ManagedList<VuruzEngine_UILineInfo>* lines)
{
    Binding::TextGenerator_GetLinesInternal::Call(Self(self), reinterpret_cast<ScriptingObjectPtr>(lines));
}

void TextGenerator_GetVertices(VuruzEngine_TextGenerator* self, ManagedList<VuruzEngine_UIVertex>* vertices)
{
    Binding::TextGenerator_GetVerticesInternal::Call(Self(self), reinterpret_cast<ScriptingObjectPtr>(vertices));
}

// The cache check behind the other populate and measuring calls. It returns a combination of
// VuruzEngine_TextGenerationError bits.
int32_t TextGenerator_PopulateWithError(VuruzEngine_TextGenerator* self, ScriptingString* text,
                                        VuruzEngine_TextGenerationSettings settings)
{
    // m_HasGenerated is tested first because the stored text, settings and error mean nothing
    // before the first population. The text is compared before the longer settings comparison.
    if (self->m_HasGenerated && SameString(text, self->m_LastString) &&
        TextGenerationSettings_Equals(&settings, self->m_LastSettings))
        return self->m_LastValid;
    return PopulateAlways(self, text, settings);
}

// Measures by populating with changed settings. They arrive by value, so the caller's copy is
// untouched, but the measurement becomes the generator's current layout: a later Populate with
// different overflow modes or updateBounds generates again, and the lists follow whichever call
// came last.
float TextGenerator_GetPreferredWidth(VuruzEngine_TextGenerator* self, ScriptingString* text,
                                      VuruzEngine_TextGenerationSettings settings)
{
    settings.horizontalOverflow = 1;
    settings.verticalOverflow = 1;
    settings.updateBounds = true;
    TextGenerator_PopulateWithError(self, text, settings);
    return TextGenerator_get_rectExtents(self).width;
}

// Unlike the width, this leaves horizontalOverflow as the caller set it, so the height is measured
// under the caller's own horizontal mode.
float TextGenerator_GetPreferredHeight(VuruzEngine_TextGenerator* self, ScriptingString* text,
                                       VuruzEngine_TextGenerationSettings settings)
{
    settings.verticalOverflow = 1;
    settings.updateBounds = true;
    TextGenerator_PopulateWithError(self, text, settings);
    return TextGenerator_get_rectExtents(self).height;
}

// Adds error logging to TextGenerator_PopulateWithError. The messages also appear when the error
// comes from the cache, so a repeated failing call logs again.
bool TextGenerator_PopulateWithErrors(VuruzEngine_TextGenerator* self, ScriptingString* text,
                                      VuruzEngine_TextGenerationSettings settings, ScriptingObject* context)
{
    const int32_t error = TextGenerator_PopulateWithError(self, text, settings);
    if (error == kTextGenerationErrorNone)
        return true;
    // The errors are separate bits: a code of 3 logs both messages. A missing font, code 4,
    // matches neither test and just returns false, so no name is asked of a null font.
    if ((error & kTextGenerationErrorCustomSizeOnNonDynamicFont) != 0)
        LogAboutFont(true, context, settings.font,
                     "Font '{0}' is not dynamic, which is required to override its size");
    if ((error & kTextGenerationErrorCustomStyleOnNonDynamicFont) != 0)
        LogAboutFont(true, context, settings.font,
                     "Font '{0}' is not dynamic, which is required to override its style");
    return false;
}

// Reduces the error code to success or failure, without the logging of
// TextGenerator_PopulateWithErrors.
bool TextGenerator_Populate(VuruzEngine_TextGenerator* self, ScriptingString* text,
                            VuruzEngine_TextGenerationSettings settings)
{
    return TextGenerator_PopulateWithError(self, text, settings) == kTextGenerationErrorNone;
}

// Fetches from the engine on the first read after a population and returns the stored list after
// that. It is the same list object each time, so a caller that keeps it will see its contents
// change once a later layout is read.
ManagedList<VuruzEngine_UIVertex>* TextGenerator_get_verts(VuruzEngine_TextGenerator* self)
{
    if (!self->m_CachedVerts)
    {
        TextGenerator_GetVertices(self, self->m_Verts);
        self->m_CachedVerts = true;
    }
    return self->m_Verts;
}

// Works like TextGenerator_get_verts but with its own flag, so reading characters does not also
// fetch vertices or lines.
ManagedList<VuruzEngine_UICharInfo>* TextGenerator_get_characters(VuruzEngine_TextGenerator* self)
{
    if (!self->m_CachedCharacters)
    {
        TextGenerator_GetCharacters(self, self->m_Characters);
        self->m_CachedCharacters = true;
    }
    return self->m_Characters;
}

// Third of the lazily filled lists, governed by m_CachedLines.
ManagedList<VuruzEngine_UILineInfo>* TextGenerator_get_lines(VuruzEngine_TextGenerator* self)
{
    if (!self->m_CachedLines)
    {
        TextGenerator_GetLines(self, self->m_Lines);
        self->m_CachedLines = true;
    }
    return self->m_Lines;
}

VuruzEngine_Rect TextGenerator_get_rectExtents(VuruzEngine_TextGenerator* self)
{
    VuruzEngine_Rect rect;
    // Gives the rectangle defined contents before the engine writes through the pointer.
    std::memset(&rect, 0, sizeof(rect));
    Binding::TextGenerator_get_rectExtents_Injected::Call(Self(self), &rect);
    return rect;
}

// Asks the engine on every call; the count is not stored on this side.
int32_t TextGenerator_get_characterCount(VuruzEngine_TextGenerator* self)
{
    return Binding::TextGenerator_get_characterCount::Call(Self(self));
}

int32_t TextGenerator_get_lineCount(VuruzEngine_TextGenerator* self)
{
    return Binding::TextGenerator_get_lineCount::Call(Self(self));
}

// One less than the engine's count, so 6 gives 5. There is no clamping: a count of 0 gives -1.
int32_t TextGenerator_get_characterCountVisible(VuruzEngine_TextGenerator* self)
{
    return TextGenerator_get_characterCount(self) - 1;
}

namespace
{
// Class constructor of UIVertex. The two defaults must be assigned before simpleVert, which copies
// its tangent and color from them.
void UIVertex_cctor()
{
    VuruzEngine_UIVertex_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_UIVertex);
    statics->s_DefaultColor = VuruzEngine_Color32{255, 255, 255, 255};
    statics->s_DefaultTangent = VuruzEngine_Vector4{1.0f, 0.0f, 0.0f, -1.0f};
    // A reference, so the assignments below write straight into the static field.
    VuruzEngine_UIVertex& vertex = statics->simpleVert;
    vertex.position = VuruzEngine_Vector3{0.0f, 0.0f, 0.0f};
    vertex.normal = VuruzEngine_Vector3{0.0f, 0.0f, -1.0f};
    vertex.tangent = statics->s_DefaultTangent;
    vertex.color = statics->s_DefaultColor;
    vertex.uv0 = vertex.uv1 = vertex.uv2 = vertex.uv3 = VuruzEngine_Vector2{0.0f, 0.0f};
}
} // namespace

VuruzEngine_UIVertex UIVertex_get_simpleVert()
{
    // Ensures UIVertex_cctor has run before the static is read; otherwise the first caller could
    // get a vertex that was never filled in.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UIVertex));
    return VO2ROD_STATICS(VuruzEngine_UIVertex)->simpleVert;
}

// 12 for position, 12 for normal, 16 for tangent, 4 for color and 4 * 8 for the uvs make 76. A
// field added or widened on one side fails here instead of shifting every vertex in the list.
static_assert(sizeof(VuruzEngine_UIVertex) == 76, "the engine copies 76-byte vertices");
// 8 for cursorPos plus 4 for charWidth.
static_assert(sizeof(VuruzEngine_UICharInfo) == 12, "the engine copies 12-byte character infos");
// Four members of 4 bytes each.
static_assert(sizeof(VuruzEngine_UILineInfo) == 16, "the engine copies 16-byte line infos");

// Describes the vertex to the scripting runtime. The type names are strings that the compiler does
// not check, so they must be kept in step with the struct by hand.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_UIVertex, VUZ_TEXT_RENDERING_MODULE_IMAGE, "VuruzEngine", "UIVertex",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(position, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(normal, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(tangent, "VuruzEngine.Vector4", kFieldAttrPublic);
    VO2ROD_FIELD(color, "VuruzEngine.Color32", kFieldAttrPublic);
    VO2ROD_FIELD(uv0, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(uv1, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(uv2, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(uv3, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_UIVertex_StaticFields, s_DefaultColor, "VuruzEngine.Color32",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(VuruzEngine_UIVertex_StaticFields, s_DefaultTangent, "VuruzEngine.Vector4",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(VuruzEngine_UIVertex_StaticFields, simpleVert, "VuruzEngine.UIVertex",
                        kFieldAttrPublic | kFieldAttrStatic);
    // Hooks up the constructor that scripting_runtime_class_init triggers in
    // UIVertex_get_simpleVert.
    builder.ClassConstructor(&UIVertex_cctor);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_UICharInfo, VUZ_TEXT_RENDERING_MODULE_IMAGE, "VuruzEngine", "UICharInfo",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(cursorPos, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(charWidth, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_UILineInfo, VUZ_TEXT_RENDERING_MODULE_IMAGE, "VuruzEngine", "UILineInfo",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(startCharIdx, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(height, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(topY, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(leading, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_TextGenerationSettings, VUZ_TEXT_RENDERING_MODULE_IMAGE, "VuruzEngine",
                       "TextGenerationSettings", kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(font, "VuruzEngine.Font", kFieldAttrPublic);
    VO2ROD_FIELD(color, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(fontSize, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(lineSpacing, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(richText, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(scaleFactor, "System.Single", kFieldAttrPublic);
    // Style, anchor and the overflow modes are registered as plain Int32, matching the int32_t
    // members.
    VO2ROD_FIELD(fontStyle, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(textAnchor, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(alignByGeometry, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(resizeTextForBestFit, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(resizeTextMinSize, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(resizeTextMaxSize, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(updateBounds, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(verticalOverflow, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(horizontalOverflow, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(generationExtents, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(pivot, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(generateOutOfBounds, "System.Boolean", kFieldAttrPublic);
    VO2ROD_METHOD("Equals", TextGenerationSettings_Equals, "System.Boolean", "VuruzEngine.TextGenerationSettings",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_TextGenerator, VUZ_TEXT_RENDERING_MODULE_IMAGE, "VuruzEngine", "TextGenerator",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_LastString, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_LastSettings, "VuruzEngine.TextGenerationSettings", kFieldAttrPrivate);
    VO2ROD_FIELD(m_HasGenerated, "System.Boolean", kFieldAttrPrivate);
    // An Int32 error code, not a Boolean, whatever the name suggests.
    VO2ROD_FIELD(m_LastValid, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Verts, "System.Collections.Generic.List`1<VuruzEngine.UIVertex>", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Characters, "System.Collections.Generic.List`1<VuruzEngine.UICharInfo>", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Lines, "System.Collections.Generic.List`1<VuruzEngine.UILineInfo>", kFieldAttrPrivate);
    VO2ROD_FIELD(m_CachedVerts, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_CachedCharacters, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_CachedLines, "System.Boolean", kFieldAttrPrivate);
    // Special name is the metadata mark for property accessors; the getters below share these
    // flags.
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    // Finalize is protected and virtual, as an override of the method on System.Object has to be.
    VO2ROD_METHOD("Finalize", TextGenerator_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Dispose", TextGenerator_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Invalidate", TextGenerator_Invalidate, "System.Void", "", kMethodAttrPublic);
    // Parameter types form one comma-separated string, in the order of the C++ parameters after
    // self.
    VO2ROD_METHOD("Populate", TextGenerator_Populate, "System.Boolean",
                  "System.String,VuruzEngine.TextGenerationSettings", kMethodAttrPublic);
    VO2ROD_METHOD("get_characterCount", TextGenerator_get_characterCount, "System.Int32", "", kProperty);
    VO2ROD_METHOD("get_lineCount", TextGenerator_get_lineCount, "System.Int32", "", kProperty);
    VO2ROD_METHOD("get_characterCountVisible", TextGenerator_get_characterCountVisible, "System.Int32", "", kProperty);
    VO2ROD_METHOD("get_rectExtents", TextGenerator_get_rectExtents, "VuruzEngine.Rect", "", kProperty);
VO2ROD_CLASS_END()
