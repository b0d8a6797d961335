/*
 * Applies one rich-text tag to a text object. The tag is scanned into name and value records, the
 * hash of the name picks a case, and the case writes the object's current state: pen, scale,
 * colour, font or style bits. Many opening tags also put the new value on a stack, from which the
 * closing tag gets the value to go back to. Tags with a number share one path that checks the
 * number and resolves its unit. Fonts, materials, sprites and gradients are looked up in a
 * registry by hash before they are loaded from resources.
 */
#include "Typeset/RichTextTags.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/ColorGradient.h"
#include "Typeset/FaceMetrics.h"
#include "Typeset/FontAsset.h"
#include "Typeset/LinkInfo.h"
#include "Typeset/MaterialReferenceManager.h"
#include "Typeset/MaterialReferenceStack.h"
#include "Typeset/ResourcePaths.h"
#include "Typeset/Settings.h"
#include "Typeset/SpriteAnimator.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/TagTextReader.h"
#include "Typeset/TextInfo.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/Resources.h"
#include "VuruzEngine/CoreModule/ResourcesGeneric.h"
#include "VuruzEngine/CoreModule/TextArrays.h"

typedef Typeset_TYP_Text Text;
typedef Typeset_TagAttribute Attribute;

namespace
{
// Tags are known only by the hash of their name, h * 7 + unit; each under its lower- and
// upper-case spelling.
constexpr int32_t H(const char* name)
{
    // Unsigned arithmetic wraps on overflow, where a signed overflow would not be allowed in a
    // constant expression. For "/b" the result is 47 * 7 + 98 = 427. Long names wrap and can come
    // out negative after the cast.
    uint32_t hash = 0;
    while (*name != 0)
        hash = hash * 7u + static_cast<unsigned char>(*name++);
    return static_cast<int32_t>(hash);
}
// Named values hash as style names do, (h * 33) ^ unit.
constexpr int32_t V(const char* name)
{
    // The multiplication comes before the exclusive or, and swapping them would change every
    // value. "red" runs 114, then 3799, then 125395.
    uint32_t hash = 0;
    while (*name != 0)
        hash = (hash * 33u) ^ static_cast<unsigned char>(*name++);
    return static_cast<int32_t>(hash);
}
// Pins both formulas to fixed numbers at compile time. The scanned records carry hashes computed
// elsewhere, so a change made only here would leave tags unrecognised; these checks stop the build
// instead.
static_assert(H("b") == 98 && H("B") == 66 && H("color") == 281955 && H("sprite") == 2246877, "tag hashes");
static_assert(H("font-weight") == -330774850 && V("justified") == -523808257, "tag hashes");

// Compared exactly with what the number reader returns, so a result equal to it counts as a
// missing number.
constexpr float kNoValue = -9999.0f;
// Closing a line-height tag writes this instead of an earlier height, because that tag keeps no
// stack.
constexpr float kUnsetLineHeight = -32767.0f;

// Becomes the bool that the entry point returns. A refusal undoes nothing: state that a case wrote
// before refusing stays written, which is why most cases test first and write afterwards.
enum class Outcome
{
    Refused,
    Accepted,
};

// One tag being applied: the text object, its scratch tag text and records.
struct Tag
{
    Text* self;
    const uint16_t* text;
    int32_t textLength;
    Attribute* attributes;
    int32_t length; // of the tag text
    int32_t units;

    float Number(int32_t record = 0) const
    {
        // The reader also reports where it stopped, which no tag needs.
        int32_t last = 0;
        return TagTextReader_ConvertToFloat(text, textLength, attributes[record].valueStartIndex,
                                            attributes[record].valueLength, &last);
    }
    VuruzEngine_Color32 ValueColor(int32_t record) const
    {
        return TagTextReader_HexCharsToColor(text, textLength, attributes[record].valueStartIndex,
                                             attributes[record].valueLength);
    }
    ScriptingString* ValueText(int32_t record) const
    {
        const Attribute& a = attributes[record];
        // Start and count are both clamped to the scratch buffer. With a textLength of 128, a
        // start of 120 and a length of 20, only 8 units are taken; a start past the end gives an
        // empty string.
        const int32_t start = a.valueStartIndex < textLength ? a.valueStartIndex : textLength;
        const int32_t count = a.valueLength < textLength - start ? a.valueLength : textLength - start;
        return scripting_string_new_utf16(text + start, count > 0 ? count : 0);
    }
};

// True only when all bits of the flag are set, so a flag made of several bits is not matched by
// one of them.
inline bool Has(int32_t bits, int32_t flag)
{
    return (bits & flag) == flag;
}

// Every font scale is multiplied by this, so the same font size gives a scale ten times smaller
// when the text is not orthographic.
float ProjectionFactor(const Text* self)
{
    return self->m_isOrthographic ? 1.0f : 0.1f;
}

// m_fontScale is a stored product, so this has to run after each change of the current size or
// font. A size of 36 in a face of point size 72 and scale 1 gives 36 / 72 * 1 * 0.1 = 0.05 without
// orthographic projection. With no font or no face info the old scale stays.
void RecomputeFontScale(Text* self, Typeset_TYP_FontAsset* font)
{
    if (font == nullptr || font->faceInfo == nullptr)
        return;
    self->m_fontScale = self->m_currentFontSize / font->faceInfo->pointSize * font->faceInfo->scale *
                        ProjectionFactor(self);
}

// Metrics of the component's own font, whatever font a tag has switched to. Font units, line
// height and vertical offset are measured by it, so they don't change their base inside a font
// tag.
Typeset_TYP_FaceMetrics* PrimaryFace(const Text* self)
{
    return self->m_font != nullptr ? self->m_font->faceInfo : nullptr;
}

// Metrics of the font that tags have made current. Superscript and subscript use these, because
// they shrink and shift the glyphs of that font.
Typeset_TYP_FaceMetrics* CurrentFace(const Text* self)
{
    return self->m_currentFontAsset != nullptr ? self->m_currentFontAsset->faceInfo : nullptr;
}

// The width of one space at the current scale.
float SpaceUnit(const Text* self)
{
    const Typeset_TYP_FaceMetrics* face = PrimaryFace(self);
    if (face == nullptr)
        return 0.0f;
    // A tab spans tabSize spaces, so a tabWidth of 40 with a tabSize of 10 makes a space 4 wide,
    // or 2 at a font scale of 0.5. The cast keeps the division in floating point.
    return self->m_fontScale * (face->tabWidth / static_cast<float>(self->m_font->tabSize));
}

// A value in pixels, font units (spaces) or percent of `whole`; false where the unit is refused.
bool Measure(const Tag& tag, float value, float whole, bool takesFontUnits, bool takesPercent, float* result)
{
    switch (tag.units)
    {
        case kPixels: *result = value; return true;
        case kFontUnits:
            *result = value * SpaceUnit(tag.self);
            return takesFontUnits;
        default:
            *result = value * whole / 100.0f;
            return takesPercent;
    }
}

// The markup alpha is an upper limit, so a decoration is never more opaque than the text colour in
// force. An alpha of 255 under a markup alpha of 128 becomes 128, while 64 stays 64. Red, green
// and blue are untouched.
VuruzEngine_Color32 ClampAlpha(VuruzEngine_Color32 color, VuruzEngine_Color32 markup)
{
    if (markup.a < color.a)
        color.a = markup.a;
    return color;
}

VuruzEngine_Color32 Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    VuruzEngine_Color32 color = {r, g, b, a};
    return color;
}

// Only the lower-case names are known. On false the output is left unwritten, so the caller must
// not read it.
bool NamedColor(int32_t valueHash, VuruzEngine_Color32* color)
{
    switch (valueHash)
    {
        case V("red"): *color = Color32_op_Implicit_FromColor(Color_get_red()); return true;
        case V("blue"): *color = Color32_op_Implicit_FromColor(Color_get_blue()); return true;
        case V("black"): *color = Color32_op_Implicit_FromColor(Color_get_black()); return true;
        case V("green"): *color = Color32_op_Implicit_FromColor(Color_get_green()); return true;
        case V("white"): *color = Color32_op_Implicit_FromColor(Color_get_white()); return true;
        case V("yellow"): *color = Color32_op_Implicit_FromColor(Color_get_yellow()); return true;
        case V("orange"): *color = Rgba(255, 128, 0, 255); return true;
        case V("purple"): *color = Rgba(160, 32, 240, 255); return true;
        default: return false;
    }
}

// Zero means that the name is unknown. It works as a marker because none of the listed alignments
// has that value.
int32_t Justification(int32_t valueHash)
{
    switch (valueHash)
    {
        case V("left"): return 513;
        case V("center"): return 514;
        case V("right"): return 516;
        case V("justified"): return 520;
        case V("flush"): return 528;
        default: return 0;
    }
}

typedef TagStackOps<VuruzEngine_Color32> ColorStack;
typedef TagStackOps<float> FloatStack;
typedef TagStackOps<int32_t> IntStack;

// Opens a decoration style (underline, strikethrough, highlight) whose colour has its own stack.
void OpenDecoration(Text* self, int32_t style, VuruzEngine_Color32 color, VuruzEngine_Color32* current,
                    Typeset_TagStack<VuruzEngine_Color32>* stack)
{
    // The bit says that the style is on, while the counter says how many tags hold it on. The
    // colour goes both into the current field, for the text that follows, and on the stack, so
    // that closing an inner tag can bring back the outer colour.
    self->m_style |= style;
    TYP_FontStyleStack_Add(&self->m_styleCounters, style);
    *current = color;
    ColorStack::Add(stack, color);
}

// A style the component itself has stays on whatever its closing tags say.
void CloseDecoration(Text* self, int32_t style, VuruzEngine_Color32* current,
                     Typeset_TagStack<VuruzEngine_Color32>* stack)
{
    if (Has(self->m_fontStyle, style))
        return;
    *current = ColorStack::Remove(stack);
    // Two open tags need two closing ones: the bit is cleared only when the counter comes back as
    // 0, so the outer tag's text keeps its decoration after the inner tag ends.
    if (TYP_FontStyleStack_Remove(&self->m_styleCounters, style) == 0)
        self->m_style &= ~style;
}

// Does not look at the component's own style. A caller that has to respect m_fontStyle tests it
// first, as the bold closing case does.
void CloseCounted(Text* self, int32_t style)
{
    if (TYP_FontStyleStack_Remove(&self->m_styleCounters, style) == 0)
        self->m_style &= ~style;
}

void OpenScript(Text* self, int32_t style, bool superscript)
{
    const Typeset_TYP_FaceMetrics* face = CurrentFace(self);
    if (face != nullptr)
    {
        // The multiplier has to shrink before the offset is worked out, since the offset is scaled
        // by it. With a subSize of 0.5, an offset of 20 and a font scale of 1, the first level
        // raises the baseline by 10 and a nested one by 5 more. A subSize of 0 or less counts as
        // 1.
        self->m_fontScaleMultiplier *= face->subSize > 0.0f ? face->subSize : 1.0f;
        // The old offset is saved before it changes, so closing restores it exactly instead of
        // subtracting a value that may have changed meanwhile.
        FloatStack::Push(&self->m_baselineOffsetStack, self->m_baselineOffset);
        const float offset = superscript ? face->superscriptOffset : face->subscriptOffset;
        // Superscript and subscript offsets are both added, so text drops below the line only when
        // the face's subscriptOffset is negative.
        self->m_baselineOffset += offset * self->m_fontScale * self->m_fontScaleMultiplier;
    }
    TYP_FontStyleStack_Add(&self->m_styleCounters, style);
    self->m_style |= style;
}

void CloseScript(Text* self, int32_t style)
{
    // A closing tag with no open script of this kind changes nothing, and so takes no offset off
    // the stack.
    if (!Has(self->m_style, style))
        return;
    // A multiplier below 1 shows that an opening tag has shrunk the text. Dividing by the same
    // size undoes one level: 0.25 / 0.5 = 0.5 leaves the outer script in force.
    if (self->m_fontScaleMultiplier < 1.0f)
    {
        self->m_baselineOffset = FloatStack::Pop(&self->m_baselineOffsetStack);
        const Typeset_TYP_FaceMetrics* face = CurrentFace(self);
        // The fallback of 1 has to match the one used on opening, or the division would not cancel
        // the multiplication.
        const float size = face != nullptr && face->subSize > 0.0f ? face->subSize : 1.0f;
        self->m_fontScaleMultiplier /= size;
    }
    CloseCounted(self, style);
}

// The tags that take one number, in the unit it was written in.
Outcome ApplyNumeric(const Tag& tag, int32_t hash, float v)
{
    Text* self = tag.self;
    // The width that percentages refer to. With 400, a position of 25% puts the pen at 100.
    const float mbw = self->m_marginWidth;
    float m = 0.0f;
    switch (hash)
    {
        case H("POS"):
        case H("pos"):
            Measure(tag, v, mbw, true, true, &m);
            // An absolute position: the pen jumps to m, whereas the space tag moves it on by m
            // from where it stands.
            self->m_penPosition = m;
            return Outcome::Accepted;
        case H("SPACE"):
        case H("space"):
            // Percent has no meaning for this tag and is refused before the pen moves. The two
            // spacing tags below follow the same rule.
            if (!Measure(tag, v, mbw, true, false, &m))
                return Outcome::Refused;
            self->m_penPosition += m;
            return Outcome::Accepted;
        case H("CSPACE"):
        case H("cspace"):
            if (!Measure(tag, v, mbw, true, false, &m))
                return Outcome::Refused;
            self->m_tagCharacterSpacing = m;
            return Outcome::Accepted;
        case H("MSPACE"):
        case H("mspace"):
            if (!Measure(tag, v, mbw, true, false, &m))
                return Outcome::Refused;
            self->m_tagMonoSpacing = m;
            return Outcome::Accepted;
        case H("INDENT"):
        case H("indent"):
            Measure(tag, v, mbw, true, true, &m);
            self->m_tagIndent = m;
            // The stack lets the closing tag return to an outer indent. The pen is moved as well,
            // so the rest of the current line starts at the new indent and not just the lines
            // after it.
            FloatStack::Add(&self->m_indentStack, m);
            self->m_penPosition = m;
            return Outcome::Accepted;
        case H("LINE-INDENT"):
        case H("line-indent"):
            Measure(tag, v, mbw, true, true, &m);
            // Added to the pen instead of replacing it, so it builds on an indent: an indent of 20
            // followed by a line indent of 10 leaves the pen at 30. It has no stack, and closing
            // it resets it to 0.
            self->m_tagLineIndent = m;
            self->m_penPosition += m;
            return Outcome::Accepted;
        case H("MARGIN"):
        case H("margin"):
        case H("MARGIN-LEFT"):
        case H("margin-left"):
        case H("MARGIN-RIGHT"):
        case H("margin-right"):
        {
            // A width of -1 means that no width tag is in force. Otherwise percent refers to what
            // that width leaves over: with a margin width of 400 and a width of 300, a margin of
            // 10% is 10, not 40.
            const float limited = mbw - (self->m_width != -1.0f ? self->m_width : 0.0f);
            Measure(tag, v, limited, true, true, &m);
            // Negative margins are raised to 0 before either side is written.
            if (m < 0.0f)
                m = 0.0f;
            // The plain margin tag passes this test and the next one and so sets both sides, while
            // the left and right forms each skip the opposite side.
            if (hash != H("MARGIN-RIGHT") && hash != H("margin-right"))
                self->m_marginLeft = m;
            if (hash != H("MARGIN-LEFT") && hash != H("margin-left"))
                self->m_marginRight = m;
            return Outcome::Accepted;
        }
        case H("WIDTH"):
        case H("width"):
            // Accepts pixels and percent only; a width in font units is refused.
            if (!Measure(tag, v, mbw, false, true, &m))
                return Outcome::Refused;
            self->m_width = m;
            return Outcome::Accepted;
        case H("VOFFSET"):
        case H("voffset"):
        {
            if (tag.units == kPercentage)
                return Outcome::Refused;
            // In font units the offset is a share of the ascender: 0.5 with a font scale of 0.1
            // and an ascender of 80 gives 4. Without a face the tag is still accepted, and the
            // offset stays as it was.
            const Typeset_TYP_FaceMetrics* face = PrimaryFace(self);
            if (tag.units == kPixels)
                self->m_baselineOffset = v;
            else if (face != nullptr)
                self->m_baselineOffset = v * self->m_fontScale * face->ascender;
            return Outcome::Accepted;
        }
        case H("LINE-HEIGHT"):
        case H("line-height"):
        {
            if (v == 0.0f)
                return Outcome::Refused;
            const Typeset_TYP_FaceMetrics* face = PrimaryFace(self);
            // Font units and percent say the same thing on different scales: with a line height of
            // 80 and a font scale of 0.1, both 0.5 and 50% give 4. Pixels are stored as written,
            // without the font scale. Without a face the line height counts as 0.
            const float lineHeight = face != nullptr ? face->lineHeight : 0.0f;
            if (tag.units == kPixels)
                self->m_lineHeight = v;
            else if (tag.units == kFontUnits)
                self->m_lineHeight = v * lineHeight * self->m_fontScale;
            else
                self->m_lineHeight = self->m_fontScale * (lineHeight * v / 100.0f);
            return Outcome::Accepted;
        }
        case H("SIZE"):
        case H("size"):
        {
            if (tag.units == kPixels)
            {
                // A leading sign makes the size relative, and the parsed number alone could not
                // show that. With a component size of 36, "+4" gives 40 and "4" gives 4. The base
                // is the component's size, not the current one, so nested relative sizes don't add
                // up.
                const uint16_t first = tag.text[tag.attributes[0].valueStartIndex];
                self->m_currentFontSize = first == '+' || first == '-' ? self->m_fontSize + v : v;
            }
            else if (tag.units == kFontUnits)
                self->m_currentFontSize = v * self->m_fontSize;
            else
                self->m_currentFontSize = v * self->m_fontSize / 100.0f;
            FloatStack::Add(&self->m_sizeStack, self->m_currentFontSize);
            RecomputeFontScale(self, self->m_currentFontAsset);
            return Outcome::Accepted;
        }
        case H("FONT-WEIGHT"):
        case H("font-weight"):
        {
            // Bold set on the component wins: the tag is accepted, so it isn't refused, but
            // neither the weight nor its stack changes.
            if (Has(self->m_fontStyle, kFontStyleBold))
                return Outcome::Accepted;
            int32_t w = 0;
            if (!TagTextReader_TruncateToInt32(v, &w))
                return Outcome::Refused;
            self->m_style &= ~kFontStyleBold;
            // Only exactly 700 turns the bold bit on; heavier weights such as 800 leave it off and
            // are carried by m_fontWeightInternal alone.
            if (w == 700)
                self->m_style |= kFontStyleBold;
            if (w >= 100 && w <= 900 && w % 100 == 0)
                self->m_fontWeightInternal = w;
            // An unsupported weight such as 450 keeps the previous weight but is still pushed, so
            // that its closing tag has an entry of its own to remove.
            IntStack::Add(&self->m_weightStack, self->m_fontWeightInternal);
            return Outcome::Accepted;
        }
        case H("ROTATE"):
        case H("rotate"):
        {
            const VuruzEngine_Vector3 zero = {0.0f, 0.0f, 0.0f};
            const VuruzEngine_Vector3 one = {1.0f, 1.0f, 1.0f};
            // A turn about the z axis, in degrees. Rotate and scale share one matrix and each
            // builds it anew, so the later tag replaces the earlier one instead of combining with
            // it.
            self->m_transformMatrix = Matrix4x4_TRS(zero, Quaternion_Euler(0.0f, 0.0f, v), one);
            self->m_isTransformMatrixSet = true;
            return Outcome::Accepted;
        }
        case H("SCALE"):
        case H("scale"):
        {
            const VuruzEngine_Vector3 zero = {0.0f, 0.0f, 0.0f};
            // Stretches the x axis only; height and depth stay at 1.
            const VuruzEngine_Vector3 stretch = {v, 1.0f, 1.0f};
            self->m_transformMatrix = Matrix4x4_TRS(zero, Quaternion_Euler(0.0f, 0.0f, 0.0f), stretch);
            self->m_isTransformMatrixSet = true;
            return Outcome::Accepted;
        }
        default: return Outcome::Refused;
    }
}

// A tag whose first value is a number: refused without one.
Outcome ApplyNumber(const Tag& tag, int32_t hash)
{
    const float value = tag.Number(0);
    if (value == kNoValue)
        return Outcome::Refused;
    return ApplyNumeric(tag, hash, value);
}

Outcome ApplyColor(const Tag& tag)
{
    Text* self = tag.self;
    const Attribute& value = tag.attributes[0];
    // The length counts the '#', so 4, 5, 7 and 9 stand for three, four, six and eight hex digits.
    // A value of any other length, or without the '#', is tried as a colour name.
    const int32_t n = value.valueLength;
    VuruzEngine_Color32 color;
    if (value.valueStartIndex < tag.textLength && tag.text[value.valueStartIndex] == '#' &&
        (n == 4 || n == 5 || n == 7 || n == 9))
        color = TagTextReader_HexCharsToColor(tag.text, tag.textLength, tag.length);
    else if (!NamedColor(value.valueHashCode, &color))
        return Outcome::Refused;
    self->m_markupColor = color;
    ColorStack::Add(&self->m_markupColorStack, color);
    return Outcome::Accepted;
}

// The resource of the class at prefix + name, null when there is none of that class.
void* LoadResource(ScriptingClass* klass, ScriptingString* prefix, ScriptingString* name)
{
    std::u16string path;
    // A null prefix adds nothing. No separator is put between prefix and name, so the prefix must
    // end with its own: "Fonts/" and "Title" give "Fonts/Title".
    if (prefix != nullptr)
        path.append(reinterpret_cast<const char16_t*>(&prefix->firstChar), static_cast<size_t>(prefix->length));
    path.append(reinterpret_cast<const char16_t*>(&name->firstChar), static_cast<size_t>(name->length));
    ScriptingString* full =
        scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(path.data()), static_cast<int32_t>(path.size()));
    VuruzEngine_Object* loaded = Resources_Load(full, scripting_class_get_type_object(klass));
    return EngineObject_AsType(reinterpret_cast<ScriptingObject*>(loaded), klass);
}

Typeset_TYP_SpriteAsset* DefaultSpriteAsset(Text* self)
{
    // The result is kept on the text object, so settings and resources are asked once. A null
    // result counts as not yet looked up, and the search runs again on the next call.
    if (self->m_defaultSpriteAsset == nullptr)
    {
        Typeset_TYP_SpriteAsset* asset = TYP_Settings_get_instance() != nullptr ? TYP_Settings_get_defaultSpriteAsset()
                                                                               : nullptr;
        if (asset == nullptr)
            asset = Resources_Load<Typeset_TYP_SpriteAsset>(scripting_string_new(kTYPDefaultSpriteResourcePath));
        self->m_defaultSpriteAsset = asset;
    }
    return self->m_defaultSpriteAsset;
}

// A missing list counts as empty, which makes every index out of range.
int32_t SpriteCount(Typeset_TYP_SpriteAsset* asset)
{
    return asset->spriteInfoList != nullptr ? List_get_Count(asset->spriteInfoList) : 0;
}

// A sprite index from a number, refused when missing, out of range or not an integer at all.
bool SpriteIndexOf(Typeset_TYP_SpriteAsset* asset, float number, int32_t* index)
{
    // The index is written only on success, so a refusal leaves the caller's value alone. An asset
    // of three sprites accepts 0 to 2.
    int32_t i = 0;
    if (number == kNoValue || !TagTextReader_TruncateToInt32(number, &i) || i < 0 || i > SpriteCount(asset) - 1)
        return false;
    *index = i;
    return true;
}

Outcome ApplySprite(const Tag& tag)
{
    Text* self = tag.self;
    const Attribute* records = tag.attributes;
    // -1 means that no sprite has been chosen yet. The tag's own number or one of its attributes
    // has to replace it, which is checked after the loop.
    self->m_spriteIndex = -1;
    Typeset_TYP_SpriteAsset* asset = nullptr;
    // With a number or no value at all, as in sprite=3, the tag draws on the component's sprite
    // asset or the default one. Any other value names an asset, found by its hash or loaded by its
    // text.
    if (records[0].valueType == kTagValueNone || records[0].valueType == kNumericalValue)
    {
        asset = self->m_spriteAsset != nullptr ? self->m_spriteAsset : DefaultSpriteAsset(self);
        if (asset == nullptr)
            return Outcome::Refused;
    }
    else if (!MaterialReferenceManager_TryGetSpriteAsset(records[0].valueHashCode, &asset))
    {
        ScriptingString* prefix = TYP_Settings_get_instance() != nullptr ? TYP_Settings_get_spriteAssetResourcePath()
                                                                        : nullptr;
        asset = static_cast<Typeset_TYP_SpriteAsset*>(
            LoadResource(VO2ROD_CLASS(Typeset_TYP_SpriteAsset), prefix, tag.ValueText(0)));
        if (asset == nullptr)
            return Outcome::Refused;
        // Registered only after a successful load, so later tags with the same hash skip the
        // resource lookup, while a name that failed is tried again.
        MaterialReferenceManager_AddSpriteAsset(records[0].valueHashCode, asset);
    }
    self->m_currentSpriteAsset = asset;

    if (records[0].valueType == kNumericalValue && !SpriteIndexOf(asset, tag.Number(0), &self->m_spriteIndex))
        return Outcome::Refused;
    // Colour and tint are reset for each sprite tag, so settings from an earlier sprite don't
    // carry over to one that names neither.
    self->m_spriteColor = TYP_Text_Statics()->s_colorWhite;
    self->m_tintSprite = false;

    // Starts at record 0, which is the tag itself, hence the empty sprite case below. A name hash
    // of 0 ends the list early. Attributes take effect in the order written, so a name that
    // switches the asset changes what a later index is checked against.
    for (int32_t r = 0; r < kTextTagAttributeCount && records[r].nameHashCode != 0; ++r)
    {
        const Attribute& a = records[r];
        switch (a.nameHashCode)
        {
            case H("SPRITE"):
            case H("sprite"): break;
            case H("ANIM"):
            case H("anim"):
            {
                float* parameters = vo2rod_collections::Elements<float>(self->m_tagParameters);
                const int32_t count = TagTextReader_GetAttributeParameters(
                    tag.text, tag.textLength, a.valueStartIndex, a.valueLength, parameters,
                    static_cast<int32_t>(self->m_tagParameters->length));
                int32_t first = 0, last = 0, rate = 0;
                // Exactly three whole numbers are needed: first frame, last frame and rate. The
                // count is tested first, so parameters left over from an earlier tag are never
                // read.
                if (count != 3 || !TagTextReader_TruncateToInt32(parameters[0], &first) ||
                    !TagTextReader_TruncateToInt32(parameters[1], &last) ||
                    !TagTextReader_TruncateToInt32(parameters[2], &rate))
                    return Outcome::Refused;
                self->m_spriteIndex = first;
                // The animator cycles the sprite of the element this tag is about to place.
                if (self->m_isParsingText)
                    TYP_SpriteAnimator_DoSpriteAnimation(TYP_Text_get_spriteAnimator(self), self->m_characterCount,
                                                         self->m_currentSpriteAsset, first, last, rate);
                break;
            }
            case H("NAME"):
            case H("name"):
            {
                int32_t index = -1;
                Typeset_TYP_SpriteAsset* found =
                    TYP_SpriteAsset_SearchForSpriteByHashCode(self->m_currentSpriteAsset, a.valueHashCode, true, &index);
                // The search may find the name in another asset than the one it was given. The
                // index is valid only in the asset that came back, so that one has to become
                // current.
                if (found != nullptr)
                    self->m_currentSpriteAsset = found;
                if (index == -1)
                    return Outcome::Refused;
                self->m_spriteIndex = index;
                break;
            }
            case H("TINT"):
            // 0 turns tinting off and any other number turns it on.
            case H("tint"): self->m_tintSprite = tag.Number(r) != 0.0f; break;
            case H("COLOR"):
            case H("color"): self->m_spriteColor = tag.ValueColor(r); break;
            case H("INDEX"):
            case H("index"):
                if (!SpriteIndexOf(self->m_currentSpriteAsset, tag.Number(r), &self->m_spriteIndex))
                    return Outcome::Refused;
                break;
            default: return Outcome::Refused;
        }
    }
    // Reached when neither a number, a name, an index nor an animation picked a sprite.
    if (self->m_spriteIndex == -1)
        return Outcome::Refused;
    Typeset_TYP_SpriteAsset* current = self->m_currentSpriteAsset;
    // The sprite's material joins the object's references, and the index returned tells which one
    // the element uses. The array is passed by address, so it may be replaced during the call.
    self->m_currentMaterialIndex = MaterialReference_AddMaterialReference(
        current->base.material, current, &self->m_materialReferences, self->m_materialReferenceIndexLookup);
    // Written after the last test, so a refused sprite tag leaves the element type as it was.
    self->m_textElementType = 1;
    return Outcome::Accepted;
}

Outcome ApplyGradient(const Tag& tag)
{
    Text* self = tag.self;
    const int32_t hash = tag.attributes[0].valueHashCode;
    Typeset_TYP_ColorGradient* gradient = nullptr;
    // The lookup and the later registration use the same value hash, so a preset is loaded at most
    // once under a name.
    if (!MaterialReferenceManager_TryGetColorGradientPreset(hash, &gradient))
    {
        ScriptingString* prefix = TYP_Settings_get_instance() != nullptr ? TYP_Settings_get_colorGradientResourcePath()
                                                                        : nullptr;
        gradient = static_cast<Typeset_TYP_ColorGradient*>(
            LoadResource(VO2ROD_CLASS(Typeset_TYP_ColorGradient), prefix, tag.ValueText(0)));
        if (gradient == nullptr)
            return Outcome::Refused;
        MaterialReferenceManager_AddColorGradientPreset(hash, gradient);
    }
    self->m_gradientPreset = gradient;
    // This stack holds plain object pointers, so the gradient is cast here and cast back by the
    // closing tag.
    TagStackOps<ScriptingObject*>::Add(&self->m_gradientStack, reinterpret_cast<ScriptingObject*>(gradient));
    return Outcome::Accepted;
}

// Accepts these two spellings only; any other, such as all capitals, is looked up as an ordinary
// asset name.
bool IsDefaultValue(int32_t valueHash)
{
    return valueHash == V("default") || valueHash == V("Default");
}

ScriptingString* FontPathPrefix()
{
    // Null without settings, which the loader treats as an empty prefix.
    return TYP_Settings_get_instance() != nullptr ? TYP_Settings_get_fontAssetResourcePath() : nullptr;
}

// A material named by a tag value: the registry's, else loaded beside the fonts and registered.
VuruzEngine_Material* NamedMaterial(const Tag& tag, int32_t record)
{
    const int32_t hash = tag.attributes[record].valueHashCode;
    VuruzEngine_Material* material = nullptr;
    if (MaterialReferenceManager_TryGetMaterial(hash, &material))
        return material;
    material = static_cast<VuruzEngine_Material*>(
        LoadResource(VO2ROD_CLASS(VuruzEngine_Material), FontPathPrefix(), tag.ValueText(record)));
    // A failed load is not registered, so the same name is tried again by the next tag that uses
    // it.
    if (material != nullptr)
        MaterialReferenceManager_AddFontMaterial(hash, material);
    return material;
}

Typeset_MaterialReference ReferenceAt(Text* self, int32_t index)
{
    // Returns a copy, so the value stays valid when adding a reference replaces the array. The
    // index is not checked and must come from the reference list itself.
    return vo2rod_collections::Elements<Typeset_MaterialReference>(self->m_materialReferences)[index];
}

Outcome ApplyFont(const Tag& tag)
{
    Text* self = tag.self;
    const Attribute* records = tag.attributes;
    if (IsDefaultValue(records[0].valueHashCode))
    {
        // Reference 0 serves as the default font and material. It goes on the stack like any
        // other, so a default tag is closed in the same way as a named one.
        const Typeset_MaterialReference first = ReferenceAt(self, 0);
        self->m_currentFontAsset = first.fontAsset;
        self->m_currentMaterial = first.material;
        self->m_currentMaterialIndex = 0;
        RecomputeFontScale(self, first.fontAsset);
        TagStackOps<Typeset_MaterialReference>::Add(&self->m_materialReferenceStack, first);
        return Outcome::Accepted;
    }
    Typeset_TYP_FontAsset* font = nullptr;
    if (!MaterialReferenceManager_TryGetFontAsset(records[0].valueHashCode, &font))
    {
        font = static_cast<Typeset_TYP_FontAsset*>(
            LoadResource(VO2ROD_CLASS(Typeset_TYP_FontAsset), FontPathPrefix(), tag.ValueText(0)));
        if (font == nullptr)
            return Outcome::Refused;
        MaterialReferenceManager_AddFontAsset(font);
    }
    // With no second record the font brings its own material. A material attribute overrides it,
    // and any other attribute refuses the tag. Every refusal in this branch comes before the
    // object is written, so a refused font tag keeps the current font and material.
    if (records[1].nameHashCode == 0 && records[1].valueHashCode == 0)
        self->m_currentMaterial = font->base.material;
    else if (records[1].nameHashCode == H("MATERIAL") || records[1].nameHashCode == H("material"))
    {
        VuruzEngine_Material* material = NamedMaterial(tag, 1);
        if (material == nullptr)
            return Outcome::Refused;
        self->m_currentMaterial = material;
    }
    else
        return Outcome::Refused;
    self->m_currentMaterialIndex = MaterialReference_AddMaterialReference(
        self->m_currentMaterial, font, &self->m_materialReferences, self->m_materialReferenceIndexLookup);
    // Read back by index only after the reference was added. The whole entry is pushed, so that
    // closing restores font, material and index together.
    TagStackOps<Typeset_MaterialReference>::Add(&self->m_materialReferenceStack, ReferenceAt(self, self->m_currentMaterialIndex));
    self->m_currentFontAsset = font;
    RecomputeFontScale(self, font);
    return Outcome::Accepted;
}

Outcome ApplyMaterial(const Tag& tag)
{
    Text* self = tag.self;
    if (IsDefaultValue(tag.attributes[0].valueHashCode))
    {
        const Typeset_MaterialReference first = ReferenceAt(self, 0);
        self->m_currentMaterial = first.material;
        self->m_currentMaterialIndex = 0;
        TagStackOps<Typeset_MaterialReference>::Add(&self->m_materialReferenceStack, first);
        return Outcome::Accepted;
    }
    VuruzEngine_Material* material = NamedMaterial(tag, 0);
    if (material == nullptr)
        return Outcome::Refused;
    self->m_currentMaterial = material;
    // A reference pairs a material with a font, so the new material is recorded with the font that
    // is current now. The font and the scale stay unchanged.
    self->m_currentMaterialIndex = MaterialReference_AddMaterialReference(
        material, self->m_currentFontAsset, &self->m_materialReferences, self->m_materialReferenceIndexLookup);
    TagStackOps<Typeset_MaterialReference>::Add(&self->m_materialReferenceStack, ReferenceAt(self, self->m_currentMaterialIndex));
    return Outcome::Accepted;
}

void CloseFontOrMaterial(Text* self, bool font)
{
    // Font and material tags share one stack, so they have to close in the reverse order of
    // opening. Closing a material takes its entry off but leaves the current font and scale alone.
    const Typeset_MaterialReference r = TagStackOps<Typeset_MaterialReference>::Remove(&self->m_materialReferenceStack);
    if (font)
        self->m_currentFontAsset = r.fontAsset;
    self->m_currentMaterial = r.material;
    self->m_currentMaterialIndex = r.index;
    if (font)
        RecomputeFontScale(self, r.fontAsset);
}

// Passes that only measure the text read the same tags, and recording links there as well would
// enter each link more than once.
bool RecordsLinks(const Text* self)
{
    return self->m_isParsingText && !self->m_isCalculatingPreferredValues;
}

void OpenLink(const Tag& tag, int32_t start)
{
    Text* self = tag.self;
    Typeset_TYP_TextInfo* info = self->m_textInfo;
    // The entry is filled at linkCount, but the count is raised only on closing. A link that is
    // never closed is therefore not counted, and the next one overwrites it.
    const int32_t i = info->linkCount;
    if (vo2rod_collections::Capacity<Typeset_TYP_LinkInfo>(info->linkInfo) < i + 1)
        ArrayResize(&info->linkInfo, VO2ROD_CLASS(Typeset_TYP_LinkInfo), TextArrays_RoundedSize(i + 1));
    // Taken after the resize, which may replace the array and leave an earlier reference dangling.
    Typeset_TYP_LinkInfo& link = TYP_TextInfo_Links(info)[i];
    const Attribute& value = tag.attributes[0];
    link.textComponent = self;
    link.hashCode = value.valueHashCode;
    link.linkTextFirstCharacterIndex = self->m_characterCount;
    // Moves the value's offset within the tag text to an offset in the source characters: a tag at
    // 10 with its value at 5 gives 15.
    link.linkIdFirstCharacterIndex = start + value.valueStartIndex;
    link.linkIdLength = value.valueLength;
    // The id is passed on while m_tagName still holds this tag; the next scan overwrites it.
    TYP_LinkInfo_SetLinkID(&link, self->m_tagName, value.valueStartIndex, value.valueLength);
}

void CloseLink(Text* self)
{
    Typeset_TYP_TextInfo* info = self->m_textInfo;
    // The count is compared as unsigned, so a negative one would turn into a huge number and be
    // rejected too.
    if (info->linkInfo == nullptr || static_cast<uintptr_t>(info->linkCount) >= info->linkInfo->length)
        return;
    Typeset_TYP_LinkInfo& link = TYP_TextInfo_Links(info)[info->linkCount];
    // A link opened at character 5 and closed at 12 covers the 7 characters from 5 to 11.
    link.linkTextLength = self->m_characterCount - link.linkTextFirstCharacterIndex;
    info->linkCount += 1;
}

void LogLine(const std::string& line)
{
    Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new(line.c_str())));
}

const char* UnitName(int32_t units)
{
    return units == kPixels ? "px" : units == kFontUnits ? "em" : "%";
}

void LogWidth(const Tag& tag, int32_t record)
{
    LogLine("Table width = " + std::to_string(tag.Number(record)) + UnitName(tag.units));
}

void LogTableAttributes(const Tag& tag)
{
    // Record 0 is the tag's own name, so attributes start at 1. Alignment and width are only
    // logged; no layout state changes.
    for (int32_t r = 1; r < kTextTagAttributeCount && tag.attributes[r].nameHashCode != 0; ++r)
    {
        const Attribute& a = tag.attributes[r];
        if (a.nameHashCode == H("align"))
        {
            switch (a.valueHashCode)
            {
                case V("left"): LogLine("Table cell aligned left."); break;
                case V("center"): LogLine("Table cell aligned center."); break;
                case V("right"): LogLine("Table cell aligned right."); break;
                case V("justified"): LogLine("Table cell justified."); break;
                default: break;
            }
        }
        else if (a.nameHashCode == H("width"))
            LogWidth(tag, r);
    }
}

// Every named tag by its name's hash, in one dispatch.
Outcome ApplyTag(const Tag& tag, int32_t hash, int32_t start)
{
    Text* self = tag.self;
    const Attribute* records = tag.attributes;
    // Each label is a hash computed at compile time, so two names with the same hash would stop
    // the build as duplicate cases.
    switch (hash)
    {
        // This list has to match the cases of the numeric function. A name added only here passes
        // the number check and is then refused by the default there; a name added only there is
        // never reached.
        case H("POS"): case H("pos"): case H("SPACE"): case H("space"): case H("CSPACE"): case H("cspace"):
        case H("MSPACE"): case H("mspace"): case H("INDENT"): case H("indent"): case H("LINE-INDENT"):
        case H("line-indent"): case H("MARGIN"): case H("margin"): case H("MARGIN-LEFT"): case H("margin-left"):
        case H("MARGIN-RIGHT"): case H("margin-right"): case H("WIDTH"): case H("width"): case H("VOFFSET"):
        case H("voffset"): case H("LINE-HEIGHT"): case H("line-height"): case H("SIZE"): case H("size"):
        case H("FONT-WEIGHT"): case H("font-weight"): case H("ROTATE"): case H("rotate"): case H("SCALE"):
        case H("scale"):
            return ApplyNumber(tag, hash);
        case H("B"):
        case H("b"):
            self->m_style |= kFontStyleBold;
            TYP_FontStyleStack_Add(&self->m_styleCounters, kFontStyleBold);
            // The weight changes along with the style bit, because font lookup goes by weight. It
            // has a stack of its own, so closing bold inside a font-weight tag returns to that
            // tag's weight.
            self->m_fontWeightInternal = 700;
            IntStack::Add(&self->m_weightStack, 700);
            return Outcome::Accepted;
        case H("/B"):
        case H("/b"):
            if (!Has(self->m_fontStyle, kFontStyleBold))
            {
                self->m_fontWeightInternal = IntStack::Remove(&self->m_weightStack);
                CloseCounted(self, kFontStyleBold);
            }
            return Outcome::Accepted;
        case H("I"):
        case H("i"):
            self->m_style |= kFontStyleItalic;
            TYP_FontStyleStack_Add(&self->m_styleCounters, kFontStyleItalic);
            return Outcome::Accepted;
        case H("/I"):
        case H("/i"): CloseCounted(self, kFontStyleItalic); return Outcome::Accepted;
        case H("U"):
        case H("u"):
        case H("S"):
        case H("s"):
        {
            const bool underline = hash == H("U") || hash == H("u");
            // Without a colour attribute the line takes the text colour in force at the opening
            // tag, and later colour tags don't change it.
            VuruzEngine_Color32 color = self->m_markupColor;
            if (records[1].nameHashCode == H("COLOR") || records[1].nameHashCode == H("color"))
                color = ClampAlpha(tag.ValueColor(1), self->m_markupColor);
            if (underline)
                OpenDecoration(self, kFontStyleUnderline, color, &self->m_underlineColor, &self->m_underlineColorStack);
            else
                OpenDecoration(self, kFontStyleStrikethrough, color, &self->m_strikethroughColor,
                               &self->m_strikethroughColorStack);
            return Outcome::Accepted;
        }
        case H("/U"):
        case H("/u"):
            CloseDecoration(self, kFontStyleUnderline, &self->m_underlineColor, &self->m_underlineColorStack);
            return Outcome::Accepted;
        case H("/S"):
        case H("/s"):
            CloseDecoration(self, kFontStyleStrikethrough, &self->m_strikethroughColor,
                            &self->m_strikethroughColorStack);
            return Outcome::Accepted;
        case H("MARK"):
        case H("mark"):
            OpenDecoration(self, kFontStyleHighlight, ClampAlpha(tag.ValueColor(0), self->m_markupColor),
                           &self->m_highlightColor, &self->m_highlightColorStack);
            return Outcome::Accepted;
        case H("/MARK"):
        case H("/mark"):
            CloseDecoration(self, kFontStyleHighlight, &self->m_highlightColor, &self->m_highlightColorStack);
            return Outcome::Accepted;
        // The case styles are plain bits without a counter, so one closing tag ends the style
        // however many opened it.
        case H("LOWERCASE"):
        case H("lowercase"): self->m_style |= kFontStyleLowerCase; return Outcome::Accepted;
        case H("/LOWERCASE"):
        case H("/lowercase"): self->m_style &= ~kFontStyleLowerCase; return Outcome::Accepted;
        case H("ALLCAPS"):
        case H("allcaps"):
        case H("UPPERCASE"):
        case H("uppercase"): self->m_style |= kFontStyleUpperCase; return Outcome::Accepted;
        case H("/ALLCAPS"):
        case H("/allcaps"):
        case H("/UPPERCASE"):
        case H("/uppercase"): self->m_style &= ~kFontStyleUpperCase; return Outcome::Accepted;
        case H("SMALLCAPS"):
        case H("smallcaps"): self->m_style |= kFontStyleSmallCaps; return Outcome::Accepted;
        case H("/SMALLCAPS"):
        case H("/smallcaps"): self->m_style &= ~kFontStyleSmallCaps; return Outcome::Accepted;
        case H("SUP"):
        case H("sup"): OpenScript(self, kFontStyleSuperscript, true); return Outcome::Accepted;
        case H("SUB"):
        case H("sub"): OpenScript(self, kFontStyleSubscript, false); return Outcome::Accepted;
        case H("/SUP"):
        case H("/sup"): CloseScript(self, kFontStyleSuperscript); return Outcome::Accepted;
        case H("/SUB"):
        case H("/sub"): CloseScript(self, kFontStyleSubscript); return Outcome::Accepted;
        case H("/FONT-WEIGHT"):
        case H("/font-weight"):
            self->m_fontWeightInternal = IntStack::Remove(&self->m_weightStack);
            // The bold bit set by a weight of 700 is cleared once the stack is back at 400.
            if (self->m_fontWeightInternal == 400)
                self->m_style &= ~kFontStyleBold;
            return Outcome::Accepted;
        case H("/SIZE"):
        case H("/size"):
            // The scale has to follow the restored size, or the next characters would keep the
            // inner tag's scale.
            self->m_currentFontSize = FloatStack::Remove(&self->m_sizeStack);
            RecomputeFontScale(self, self->m_currentFontAsset);
            return Outcome::Accepted;
        case H("COLOR"):
        case H("color"): return ApplyColor(tag);
        case H("/COLOR"):
        case H("/color"): self->m_markupColor = ColorStack::Remove(&self->m_markupColorStack); return Outcome::Accepted;
        case H("ALPHA"):
        case H("alpha"):
        {
            const Attribute& value = records[0];
            // The value has to be '#' and two hex digits, and both digits have to lie inside the
            // scratch buffer.
            if (value.valueLength != 3 || value.valueStartIndex + 2 >= tag.textLength)
                return Outcome::Refused;
            // "#80" gives 8 * 16 + 0 = 128. Only the alpha of the current colour changes and
            // nothing is pushed, so it lasts until another tag replaces the markup colour.
            self->m_markupColor.a = static_cast<uint8_t>(
                TagTextReader_HexToInt(tag.text[value.valueStartIndex + 1]) * 16 +
                TagTextReader_HexToInt(tag.text[value.valueStartIndex + 2]));
            return Outcome::Accepted;
        }
        case H("ALIGN"):
        case H("align"):
        {
            const int32_t justification = Justification(records[0].valueHashCode);
            if (justification == 0)
                return Outcome::Refused;
            self->m_lineJustificationCurrent = justification;
            IntStack::Add(&self->m_justificationStack, justification);
            return Outcome::Accepted;
        }
        case H("/ALIGN"):
        case H("/align"):
            self->m_lineJustificationCurrent = IntStack::Remove(&self->m_justificationStack);
            return Outcome::Accepted;
        case H("/CSPACE"):
        case H("/cspace"):
            if (!self->m_isParsingText)
                return Outcome::Accepted;
            if (self->m_characterCount > 0)
            {
                // Takes back one step of spacing after the last character: a pen at 110 with a
                // spacing of 10 returns to 100. That character's xAdvance has to follow, or it
                // would still end where the spacing did.
                self->m_penPosition -= self->m_tagCharacterSpacing;
                Typeset_TYP_TextInfo* info = self->m_textInfo;
                if (info->characterInfo != nullptr &&
                    static_cast<uintptr_t>(self->m_characterCount - 1) < info->characterInfo->length)
                    TYP_TextInfo_Characters(info)[self->m_characterCount - 1].xAdvance = self->m_penPosition;
            }
            self->m_tagCharacterSpacing = 0.0f;
            return Outcome::Accepted;
        case H("/MSPACE"):
        case H("/mspace"): self->m_tagMonoSpacing = 0.0f; return Outcome::Accepted;
        case H("/INDENT"):
        case H("/indent"): self->m_tagIndent = FloatStack::Remove(&self->m_indentStack); return Outcome::Accepted;
        case H("/LINE-INDENT"):
        case H("/line-indent"): self->m_tagLineIndent = 0.0f; return Outcome::Accepted;
        case H("/LINE-HEIGHT"):
        case H("/line-height"): self->m_lineHeight = kUnsetLineHeight; return Outcome::Accepted;
        case H("/MARGIN"):
        case H("/margin"):
            self->m_marginLeft = 0.0f;
            self->m_marginRight = 0.0f;
            return Outcome::Accepted;
        case H("/WIDTH"):
        // -1 is the marker for no width that the margin tags test for.
        case H("/width"): self->m_width = -1.0f; return Outcome::Accepted;
        case H("/VOFFSET"):
        case H("/voffset"): self->m_baselineOffset = 0.0f; return Outcome::Accepted;
        case H("/SCALE"):
        case H("/scale"):
        case H("/ROTATE"):
        // Only the flag is cleared. Since both tags share the matrix, closing either one ends the
        // transform.
        case H("/rotate"): self->m_isTransformMatrixSet = false; return Outcome::Accepted;
        case H("NOBR"):
        case H("nobr"): self->m_isNonBreakingSpace = true; return Outcome::Accepted;
        case H("/NOBR"):
        case H("/nobr"): self->m_isNonBreakingSpace = false; return Outcome::Accepted;
        case H("NOPARSE"):
        case H("noparse"): self->m_noParse = true; return Outcome::Accepted;
        case H("GRADIENT"):
        case H("gradient"): return ApplyGradient(tag);
        case H("/GRADIENT"):
        case H("/gradient"):
            self->m_gradientPreset = reinterpret_cast<Typeset_TYP_ColorGradient*>(
                TagStackOps<ScriptingObject*>::Remove(&self->m_gradientStack));
            return Outcome::Accepted;
        case H("FONT"):
        case H("font"): return ApplyFont(tag);
        case H("/FONT"):
        case H("/font"): CloseFontOrMaterial(self, true); return Outcome::Accepted;
        case H("MATERIAL"):
        case H("material"): return ApplyMaterial(tag);
        case H("/MATERIAL"):
        case H("/material"): CloseFontOrMaterial(self, false); return Outcome::Accepted;
        case H("LINK"):
        case H("link"):
            // Accepted in measuring passes too, though not recorded there, so each pass treats the
            // tag alike.
            if (RecordsLinks(self))
                OpenLink(tag, start);
            return Outcome::Accepted;
        case H("/LINK"):
        case H("/link"):
            if (RecordsLinks(self))
                CloseLink(self);
            return Outcome::Accepted;
        case H("ACTION"):
        case H("action"):
            if (self->m_isParsingText)
            {
                IntStack::Add(&self->m_actionStack, records[0].valueHashCode);
                LogLine("Action ID: [" + std::to_string(records[0].valueHashCode) + "] First character index: " +
                        std::to_string(self->m_characterCount));
            }
            return Outcome::Accepted;
        case H("/ACTION"):
        case H("/action"):
            // The current id has to be read before the removal below, which would bring up the
            // enclosing action instead.
            if (self->m_isParsingText)
                LogLine("Action ID: [" + std::to_string(IntStack::CurrentItem(&self->m_actionStack)) +
                        "] Last character index: " + std::to_string(self->m_characterCount - 1));
            IntStack::Remove(&self->m_actionStack);
            return Outcome::Accepted;
        case H("PAGE"):
        case H("page"):
            // In other overflow modes the tag is accepted without effect. In page mode the pen
            // returns to the sum of both indents and the line offset restarts at 0 for the new
            // page.
            if (self->m_overflowMode == kOverflowPages)
            {
                self->m_penPosition = self->m_tagLineIndent + self->m_tagIndent;
                self->m_lineOffset = 0.0f;
                self->m_pageNumber += 1;
                self->m_isNewPage = true;
            }
            return Outcome::Accepted;
        case H("SPRITE"):
        case H("sprite"): return ApplySprite(tag);
        case H("TD"):
        case H("td"): LogTableAttributes(tag); return Outcome::Accepted;
        case H("TABLE"):
        case H("table"):
            if (records[1].nameHashCode == H("width"))
                LogWidth(tag, 1);
            return Outcome::Accepted;
        // Table structure is accepted and has no layout of its own.
        case H("/a"): case H("TH"): case H("TR"): case H("th"): case H("tr"): case H("/TD"): case H("/TH"):
        case H("/TR"): case H("/td"): case H("/th"): case H("/tr"): case H("/POS"): case H("/pos"):
        case H("/TABLE"): case H("/table"):
            return Outcome::Accepted;
        default: return Outcome::Refused;
    }
}
} // namespace

// True when the tag was applied. If the scan fails, endIndex equals startIndex. After a successful
// scan it points to the end of the tag even when the tag is then refused, so callers have to go by
// the return value. The scratch text and records belong to the object and are overwritten by each
// call.
bool TYP_Text_ValidateHtmlTag(Typeset_TYP_Text* self, ScriptingArray* chars, int32_t startIndex, int32_t* endIndex)
{
    *endIndex = startIndex;
    if (chars == nullptr)
        return false;
    // The records are created on first use, while m_tagName must already exist.
    if (self->m_tagAttributes == nullptr)
        self->m_tagAttributes = vo2rod_collections::NewArray<Attribute>(kTextTagAttributeCount);
    uint16_t* text = vo2rod_collections::Elements<uint16_t>(self->m_tagName);
    const int32_t textLength = static_cast<int32_t>(self->m_tagName->length);
    Attribute* attributes = vo2rod_collections::Elements<Attribute>(self->m_tagAttributes);
    TagScanResult scan = {0, 0};
    if (!TagTextReader_Scan(vo2rod_collections::Elements<int32_t>(chars), static_cast<int32_t>(chars->length),
                            startIndex, text, textLength, attributes,
                            static_cast<int32_t>(self->m_tagAttributes->length), &scan))
        return false;
    *endIndex = startIndex + scan.length;

    const int32_t hash = attributes[0].nameHashCode;
    // Tested before the noParse check below, since otherwise nothing could switch parsing back on.
    if (hash == H("/NOPARSE") || hash == H("/noparse"))
    {
        self->m_noParse = false;
        return true;
    }
    if (self->m_noParse)
        return false;
    const int32_t n = scan.length;
    // A bare colour tag such as #FF0000, whose length of 7 includes the '#'. It is pushed on the
    // same stack as the color tag, so the closing color tag ends it too.
    if ((n == 4 || n == 5 || n == 7 || n == 9) && text[0] == '#')
    {
        self->m_markupColor = TagTextReader_HexCharsToColor(text, textLength, n);
        ColorStack::Add(&self->m_markupColorStack, self->m_markupColor);
        return true;
    }
    const Tag tag = {self, text, textLength, attributes, n, scan.units};
    return ApplyTag(tag, hash, startIndex) == Outcome::Accepted;
}

float TYP_Text_ConvertToFloat(Typeset_TYP_Text*, ScriptingArray* chars, int32_t startIndex, int32_t length,
                              int32_t* lastIndex)
{
    if (chars == nullptr)
        vo2rod_collections::RaiseNullReference();
    return TagTextReader_ConvertToFloat(vo2rod_collections::Elements<uint16_t>(chars),
                                        static_cast<int32_t>(chars->length), startIndex, length, lastIndex);
}

float TYP_Text_ConvertToFloat(Typeset_TYP_Text* self, ScriptingArray* chars, int32_t startIndex, int32_t length)
{
    int32_t last = 0;
    return TYP_Text_ConvertToFloat(self, chars, startIndex, length, &last);
}

// The array comes by reference to match the managed signature, but only its elements are written
// and it is not replaced. Its length limits how many are stored.
int32_t TYP_Text_GetAttributeParameters(Typeset_TYP_Text*, ScriptingArray* chars, int32_t startIndex, int32_t length,
                                        ScriptingArray** parameters)
{
    if (chars == nullptr || *parameters == nullptr)
        vo2rod_collections::RaiseNullReference();
    return TagTextReader_GetAttributeParameters(vo2rod_collections::Elements<uint16_t>(chars),
                                                static_cast<int32_t>(chars->length), startIndex, length,
                                                vo2rod_collections::Elements<float>(*parameters),
                                                static_cast<int32_t>((*parameters)->length));
}

int32_t TYP_Text_HexToInt(Typeset_TYP_Text*, uint16_t hex)
{
    return TagTextReader_HexToInt(hex);
}

// Takes the length of a whole tag text, whereas the overload below takes the range of a value
// inside it.
VuruzEngine_Color32 TYP_Text_HexCharsToColor(Typeset_TYP_Text*, ScriptingArray* hexChars, int32_t tagCount)
{
    if (hexChars == nullptr)
        vo2rod_collections::RaiseNullReference();
    return TagTextReader_HexCharsToColor(vo2rod_collections::Elements<uint16_t>(hexChars),
                                         static_cast<int32_t>(hexChars->length), tagCount);
}

VuruzEngine_Color32 TYP_Text_HexCharsToColor(Typeset_TYP_Text*, ScriptingArray* hexChars, int32_t startIndex,
                                             int32_t length)
{
    if (hexChars == nullptr)
        vo2rod_collections::RaiseNullReference();
    return TagTextReader_HexCharsToColor(vo2rod_collections::Elements<uint16_t>(hexChars),
                                         static_cast<int32_t>(hexChars->length), startIndex, length);
}

namespace
{
// The overloads, one name each for the class record.
float ConvertToFloatOf(Typeset_TYP_Text* self, ScriptingArray* chars, int32_t startIndex, int32_t length)
{
    return TYP_Text_ConvertToFloat(self, chars, startIndex, length);
}
float ConvertToFloatAt(Typeset_TYP_Text* self, ScriptingArray* chars, int32_t startIndex, int32_t length,
                       int32_t* lastIndex)
{
    return TYP_Text_ConvertToFloat(self, chars, startIndex, length, lastIndex);
}
VuruzEngine_Color32 HexTagToColor(Typeset_TYP_Text* self, ScriptingArray* hexChars, int32_t tagCount)
{
    return TYP_Text_HexCharsToColor(self, hexChars, tagCount);
}
VuruzEngine_Color32 HexValueToColor(Typeset_TYP_Text* self, ScriptingArray* hexChars, int32_t startIndex,
                                    int32_t length)
{
    return TYP_Text_HexCharsToColor(self, hexChars, startIndex, length);
}
} // namespace

void DescribeRichTextTagMembers(ClassBuilder& builder)
{
    const uint32_t family = kMethodAttrFamily;
    VO2ROD_METHOD("ValidateHtmlTag", TYP_Text_ValidateHtmlTag, "System.Boolean",
                  "System.Int32[],System.Int32,out System.Int32&", family);
    // The two entries share a managed name and differ only in their parameter lists, so each list
    // has to match the native function beside it.
    VO2ROD_METHOD("ConvertToFloat", ConvertToFloatOf, "System.Single", "System.Char[],System.Int32,System.Int32",
                  family);
    VO2ROD_METHOD("ConvertToFloat", ConvertToFloatAt, "System.Single",
                  "System.Char[],System.Int32,System.Int32,out System.Int32&", family);
    VO2ROD_METHOD("GetAttributeParameters", TYP_Text_GetAttributeParameters, "System.Int32",
                  "System.Char[],System.Int32,System.Int32,System.Single[]&", family);
    VO2ROD_METHOD("HexToInt", TYP_Text_HexToInt, "System.Int32", "System.Char", family);
    VO2ROD_METHOD("HexCharsToColor", HexTagToColor, "VuruzEngine.Color32", "System.Char[],System.Int32", family);
    VO2ROD_METHOD("HexCharsToColor", HexValueToColor, "VuruzEngine.Color32", "System.Char[],System.Int32,System.Int32",
                  family);
}
