/*
 * Holds the state of the abstract text component, serves its property reads and writes, and
 * describes the class to the managed runtime. A typical setter compares, stores and calls Changed,
 * which raises booleans kept in the text, runs an optional hook and marks the graphic dirty, so
 * that a later rebuild does the real work. What depends on the concrete component goes through
 * virtual slots found by name, with base bodies here that do nothing. The names used in those
 * calls must therefore match the names registered in the class description at the end.
 */
#include "Typeset/Text.h"
#include <cmath>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/ColorGradient.h"
#include "Typeset/FontAsset.h"
#include "Typeset/LegacyAlignment.h"
#include "Typeset/ParsedTextAndWeights.h"
#include "Typeset/RichTextTags.h"
#include "Typeset/Settings.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/SpriteAnimator.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextInputParsing.h"
#include "Typeset/TextLayout.h"
#include "Typeset/TextMeasurement.h"
#include "Typeset/TextLayoutSnapshots.h"
#include "Typeset/TextVertices.h"
#include "Typeset/TypesetImage.h"
#include "UI/Core/Graphic.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/Layout/LayoutElement.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/UIModule/Canvas.h"

namespace
{
typedef Typeset_TYP_Text Text;

// One bit for each follow-up of a change, so a setter can combine several with |. Mark turns PC,
// IP and SR into booleans that stay in the text; MarkDirty turns V, L and M into immediate calls
// on the graphic. PC | V, for example, is 0x9: one boolean is raised and SetVerticesDirty is
// called, with no new parse and no layout mark.
enum ChangeFlags : uint32_t
{
    PC = 0x1,
    IP = 0x2,
    SR = 0x4,
    V = 0x8,
    L = 0x10,
    M = 0x20,
};

constexpr VuruzEngine_Color32 kOpaqueWhite = {255, 255, 255, 255};
constexpr float kLargeFloat = 32767.0f;
// Limit for a sum of squared differences, so it stands for a distance of about 0.00001. One step
// of an 8-bit channel, 1/255, squares to about 0.000015 and lies far above it.
constexpr float kSquaredColorEpsilon = 9.9999994e-11f;

VuruzEngine_UI_Graphic* AsGraphic(Text* self)
{
    return &self->base.base;
}

// The casts check nothing. The pointer must be null or an engine object, because the result goes
// to engine calls such as the equality operator and the instance id.
VuruzEngine_Object* AsObject(const void* object)
{
    return reinterpret_cast<VuruzEngine_Object*>(const_cast<void*>(object));
}

// Destroyed engine objects compare equal to null, as in managed code.
bool SameEngineObject(const void* a, const void* b)
{
    return EngineObject_op_Equality(AsObject(a), AsObject(b));
}

// Exact comparison for the generated setters. A NaN float never equals itself, so writing NaN over
// NaN counts as a change.
template <typename T> bool Same(const T& a, const T& b) { return a == b; }
// Being no template, this overload wins over the one above for gradients. It never reports
// equality, so writing a gradient stores and marks it even when its corners are unchanged.
bool Same(const Typeset_VertexColorGradient&, const Typeset_VertexColorGradient&) { return false; }

// Tolerant comparison over the four channels together. If only red differs, by 0.001, the sum is
// 0.000001 and the colours count as different. A NaN channel makes the test false, which also
// counts as different.
bool SameColor(VuruzEngine_Color a, VuruzEngine_Color b)
{
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al < kSquaredColorEpsilon;
}

// Applies the colour limit to margins as well: a shift of less than about 0.00001 in the margin's
// own units is no change.
bool SameVector4(VuruzEngine_Vector4 a, VuruzEngine_Vector4 b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z, w = a.w - b.w;
    return x * x + y * y + z * z + w * w < kSquaredColorEpsilon;
}

// Whole bytes need no tolerance, so a single step in one channel is already a difference.
bool SameColor32(VuruzEngine_Color32 a, VuruzEngine_Color32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The graphic's dirty markings and the text's own hooks, as the component overrides them.
template <typename F> F Override(Text* self, ScriptingClass* declaring, const char* name, int parameters)
{
    // Name and parameter count pick the slot in the declaring class, then the object's own class
    // supplies the body. The result is used without a test, so the name must be declared there
    // with that count. F must match the native signature exactly, since the cast cannot check it.
    return reinterpret_cast<F>(
        scripting_object_get_virtual_method(reinterpret_cast<ScriptingObject*>(self),
                                            scripting_class_get_method_from_name(declaring, name, parameters))
            ->nativeFunction);
}

// Looks the name up in the graphic base class, so a component that overrides a dirty marking gets
// its own version called.
void CallGraphic(Text* self, const char* name)
{
    Override<void (*)(Text*)>(self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), name, 0)(self);
}

// Looks the name up in the text class. A component that does not override the slot gets the empty
// base body registered below, so the call is harmless but has no effect.
void CallHook(Text* self, const char* name)
{
    Override<void (*)(Text*)>(self, VO2ROD_CLASS(Typeset_TYP_Text), name, 0)(self);
}

template <typename R, typename A> R CallHook1(Text* self, const char* name, A argument)
{
    return Override<R (*)(Text*, A)>(self, VO2ROD_CLASS(Typeset_TYP_Text), name, 1)(self, argument);
}

// Selects the overload without a parameter. The one that takes a material is a separate slot, told
// apart only by its parameter count.
float PaddingForMaterial(Text* self)
{
    return Override<float (*)(Text*)>(self, VO2ROD_CLASS(Typeset_TYP_Text), "GetPaddingForMaterial", 0)(self);
}

// Raises booleans and never lowers them, so the needs of several setters called in a row add up.
void Mark(Text* self, uint32_t flags)
{
    if (flags & PC)
        self->m_havePropertiesChanged = true;
    if (flags & IP)
        self->m_isInputParsingRequired = true;
    if (flags & SR)
        self->m_isCalculateSizeRequired = true;
}

// These calls go out at once for each change; several setters in a row are not gathered into one
// call.
void MarkDirty(Text* self, uint32_t flags)
{
    if (flags & V)
        CallGraphic(self, "SetVerticesDirty");
    if (flags & L)
        CallGraphic(self, "SetLayoutDirty");
    if (flags & M)
        CallGraphic(self, "SetMaterialDirty");
}

// The booleans are raised first, so the hook and the overridden markings already find them set.
// The markings come last, after the hook has brought the component's own state up to date. A null
// hook means the property needs none.
void Changed(Text* self, uint32_t flags, const char* hook)
{
    Mark(self, flags);
    if (hook != nullptr)
        CallHook(self, hook);
    MarkDirty(self, flags);
}

ScriptingArray* NewStackArray(ScriptingClass* klass, uint32_t size)
{
    return scripting_array_new(klass, size, kTextTagStackSlots);
}

// Gives the stack a managed array of its own. Two stacks sharing one array would overwrite each
// other's values when their tags are nested.
template <typename T> void MakeStack(Typeset_TagStack<T>* stack)
{
    TagStackOps<T>::ctor(stack, vo2rod_collections::NewArray<T>(kTextTagStackSlots));
}

// Clamps to 0..1, scales and truncates without rounding: 0.5 gives 127.5 and is stored as 127,
// while 2.0 is first cut to 1.0 and gives 255. The clamp also keeps the float inside the range of
// a byte, outside of which the conversion is undefined.
VuruzEngine_Color32 ToColor32(VuruzEngine_Color c)
{
    auto channel = [](float v) {
        const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<uint8_t>(clamped * 255.0f);
    };
    return VuruzEngine_Color32{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Compares contents by UTF-16 unit, without culture or case rules. Two nulls are equal through the
// first test; null and a string of length 0 are different.
bool OrdinalEqual(ScriptingString* a, ScriptingString* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    // Unequal lengths settle the answer before a unit is read, which also keeps the loop inside
    // both strings.
    const int32_t length = scripting_string_length(a);
    if (length != scripting_string_length(b))
        return false;
    const uint16_t* x = scripting_string_chars(a);
    const uint16_t* y = scripting_string_chars(b);
    for (int32_t i = 0; i < length; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

// The managed class constructor; it fills the static fields that the class description declares as
// init-only.
void Cctor()
{
    Typeset_TYP_Text_StaticFields* statics = VO2ROD_STATICS(Typeset_TYP_Text);
    statics->s_colorWhite = kOpaqueWhite;
    // 2147483648 is 2 to the power of 31 and exact as a float, which 2147483647 is not. It is one
    // more than the largest 32-bit integer, so these values must not be cast to int32_t.
    statics->k_LargePositiveVector2 = VuruzEngine_Vector2{2147483648.0f, 2147483648.0f};
    statics->k_LargeNegativeVector2 = VuruzEngine_Vector2{-2147483648.0f, -2147483648.0f};
    statics->k_LargePositiveFloat = kLargeFloat;
    statics->k_LargeNegativeFloat = -kLargeFloat;
    statics->k_LargePositiveInt = 2147483647;
    // One above the smallest 32-bit integer, so the two integer limits are exact negatives of each
    // other and negating either cannot overflow.
    statics->k_LargeNegativeInt = -2147483647;
}

// The base bodies of the component's slots: nothing, null, false or 0.
void Nothing(Text*) {}
// There is an empty body for each signature in use, because callers cast a slot's pointer to its
// full parameter list.
void NothingWithMaterial(Text*, VuruzEngine_Material*) {}
void NothingWithArray(Text*, ScriptingArray*) {}
void NothingWithBool(Text*, bool) {}
void NothingWithColor32(Text*, VuruzEngine_Color32) {}
void NothingWithFloat(Text*, float) {}
void NothingWithInt(Text*, int32_t) {}
void NothingWithMesh(Text*, VuruzEngine_Mesh*, int32_t) {}
// With this body fontMaterial reads as null; a component has to override GetMaterial to hand out a
// material.
VuruzEngine_Material* NoMaterial(Text*, VuruzEngine_Material*) { return nullptr; }
ScriptingArray* NoMaterials(Text*) { return nullptr; }
ScriptingArray* NoMaterialsFrom(Text*, ScriptingArray*) { return nullptr; }
// With this body, setting fontMaterial stores 0 in m_padding.
float NoPadding(Text*) { return 0.0f; }
float NoPaddingFor(Text*, VuruzEngine_Material*) { return 0.0f; }
ScriptingArray* NoCorners(Text*) { return nullptr; }
int32_t NoArraySizes(Text*, ScriptingArray*) { return 0; }
Typeset_TYP_TextInfo* NoTextInfo(Text*, ScriptingString*) { return nullptr; }
// Value-initialised, so the caller gets zeroed bounds and not leftover memory.
VuruzEngine_Bounds NoBounds(Text*) { return VuruzEngine_Bounds{}; }
void NoCrossFadeColor(Text*, VuruzEngine_Color, float, bool, bool) {}
void NoCrossFadeAlpha(Text*, float, float, bool) {}
} // namespace

// Class initialisation comes first, so native callers cannot read the static fields before Cctor
// has filled them.
Typeset_TYP_Text_StaticFields* TYP_Text_Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_Text));
    return VO2ROD_STATICS(Typeset_TYP_Text);
}

// Sets the plain defaults first, then allocates the tables, tag stacks and buffers, and ends with
// the graphic base. Fields not named here keep what the allocation left in them, so a new field
// with another default needs its own line.
void TYP_Text_ctor(Typeset_TYP_Text* self)
{
    self->m_color = VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Reads m_color, so the colour has to be set before this line.
    VertexColorGradient_ctor(&self->m_colorGradient, self->m_color);
    self->m_faceColor = kOpaqueWhite;
    self->m_outlineColor = VuruzEngine_Color32{0, 0, 0, 255};
    self->m_fontSize = 36.0f;
    // Both sizes start equal, a relation the fontSize setter keeps up while auto-sizing is off.
    self->m_fontSizeBase = 36.0f;
    self->m_fontWeight = 400;
    self->m_alignment = kTextAlignmentTopLeft;
    self->m_wordWrappingRatios = 0.4f;
    self->m_richText = true;
    self->m_parseCtrlCharacters = true;
    // The resting value. SetTextAndRegenerate changes it for the length of one update and then
    // writes this same number again, so the two places must agree.
    self->m_renderMode = 255;
    self->m_maxVisibleCharacters = 99999;
    self->m_maxVisibleWords = 99999;
    self->m_maxVisibleLines = 99999;
    self->m_useMaxVisibleDescender = true;
    self->m_pageToDisplay = 1;
    // -1 stands for no overflow, because 0 is a valid character index; get_isTextOverflowing tests
    // for exactly this value.
    self->m_firstOverflowCharacterIndex = -1;
    self->m_flexibleHeight = -1.0f;
    self->m_flexibleWidth = -1.0f;
    // Nothing has been measured yet, so both preferred sizes start out as dirty.
    self->m_isPreferredWidthDirty = true;
    self->m_isPreferredHeightDirty = true;
    self->m_lineHeight = -kLargeFloat;
    self->m_width = -1.0f;

    // The elements are whole structs stored in the array itself, so the allocation has to be told
    // their size.
    self->m_materialReferences = scripting_array_new(VO2ROD_CLASS(Typeset_MaterialReference),
                                                     static_cast<uint32_t>(sizeof(Typeset_MaterialReference)),
                                                     kMaterialReferenceTableStep);
    self->m_materialReferenceIndexLookup = Dictionary_New<int32_t, int32_t>();
    // This stack is put together by hand and not through MakeStack. Its array and its m_Capacity
    // are set separately and must both use kTextTagStackSlots, or the capacity would no longer
    // describe the array.
    self->m_materialReferenceStack.itemStack = NewStackArray(VO2ROD_CLASS(Typeset_MaterialReference),
                                                             static_cast<uint32_t>(sizeof(Typeset_MaterialReference)));
    self->m_materialReferenceStack.m_Capacity = kTextTagStackSlots;
    self->m_fontColor32 = kOpaqueWhite;
    self->m_underlineColor = kOpaqueWhite;
    self->m_strikethroughColor = kOpaqueWhite;
    self->m_highlightColor = kOpaqueWhite;
    self->m_markupColor = ToColor32(VuruzEngine_Color{255.0f, 255.0f, 255.0f, 128.0f});
    MakeStack(&self->m_sizeStack);
    MakeStack(&self->m_weightStack);
    MakeStack(&self->m_justificationStack);
    MakeStack(&self->m_indentStack);
    MakeStack(&self->m_baselineOffsetStack);
    MakeStack(&self->m_markupColorStack);
    MakeStack(&self->m_underlineColorStack);
    MakeStack(&self->m_strikethroughColorStack);
    MakeStack(&self->m_highlightColorStack);
    MakeStack(&self->m_gradientStack);
    MakeStack(&self->m_styleStack);
    MakeStack(&self->m_actionStack);
    self->m_localCorners = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
    self->m_tagName = vo2rod_collections::NewArray<System_Char>(kTextTagNameLength);
    self->m_tagParameters = vo2rod_collections::NewArray<float>(kTextTagParameterCount);
    self->m_formatBuffer = vo2rod_collections::NewArray<System_Char>(kTextFormatBufferLength);
    self->m_roundingTable = vo2rod_collections::NewArray<float>(10);
    float* rounding = vo2rod_collections::Elements<float>(self->m_roundingTable);
    // Entry d is half a unit of decimal place d: 0.5, 0.05, 0.005 and so on up to entry 9. Adding
    // entry 2 to 1.237 gives 1.242, which cut after two decimals is the rounded 1.24.
    for (int32_t d = 0; d < 10; ++d)
        rounding[d] = 0.5f * std::pow(10.0f, static_cast<float>(-d));
    // The base constructor runs after the field defaults, the order C# uses for field
    // initialisers.
    MaskableGraphic_ctor(&self->base);
}

// Makes a getter and a setter for each entry of the property list; the class description includes
// the same list again to register them. With compared false, the setter marks the text even for an
// equal value. The value is stored before Changed runs, so a hook named in the entry already reads
// the new one.
#define TYP_TEXT_PROPERTY(name, CType, managed, compared, flags, hook)                                                 \
    CType TYP_Text_get_##name(Typeset_TYP_Text* self) { return self->m_##name; }                                      \
    void TYP_Text_set_##name(Typeset_TYP_Text* self, CType value)                                                     \
    {                                                                                                                 \
        if ((compared) && Same(self->m_##name, value))                                                                \
            return;                                                                                                   \
        self->m_##name = value;                                                                                       \
        Changed(self, (flags), (hook));                                                                               \
    }
#include "Typeset/TextPropertyList.inc"

ScriptingString* TYP_Text_get_text(Typeset_TYP_Text* self)
{
    return self->m_text;
}

// A different string object with equal contents changes nothing, and the old object stays in
// place. A real change asks for a new parse, new sizes, new vertices and a new layout, but sends
// no material mark.
void TYP_Text_set_text(Typeset_TYP_Text* self, ScriptingString* value)
{
    if (OrdinalEqual(self->m_text, value))
        return;
    self->m_text = value;
    // Selects the stored string as the input source again, in case the text was last fed in
    // another way.
    self->m_inputSource = kTextInputString;
    Changed(self, PC | SR | IP | V | L, nullptr);
}

Typeset_TYP_FontAsset* TYP_Text_get_font(Typeset_TYP_Text* self)
{
    return self->m_font;
}

void TYP_Text_set_font(Typeset_TYP_Text* self, Typeset_TYP_FontAsset* value)
{
    if (SameEngineObject(self->m_font, value))
        return;
    // Stored before the hook, which takes no argument and so can learn of the new font only from
    // the field.
    self->m_font = value;
    // Comes before Changed, so the component has switched to the new font by the time the dirty
    // markings go out.
    CallHook(self, "LoadFontAsset");
    Changed(self, PC | SR | IP | V | L, nullptr);
}

VuruzEngine_Material* TYP_Text_get_fontSharedMaterial(Typeset_TYP_Text* self)
{
    return self->m_fontSharedMaterial;
}

// Does not store the material itself but leaves that to the SetSharedMaterial override; with the
// empty base body the field stays as it was. SR and L are left out, so no new size or layout is
// requested.
void TYP_Text_set_fontSharedMaterial(Typeset_TYP_Text* self, VuruzEngine_Material* value)
{
    if (SameEngineObject(self->m_fontSharedMaterial, value))
        return;
    CallHook1<void, VuruzEngine_Material*>(self, "SetSharedMaterial", value);
    Changed(self, PC | IP | V | M, nullptr);
}

// Asks the component for the list and does not read m_fontSharedMaterials; the base body answers
// null.
ScriptingArray* TYP_Text_get_fontSharedMaterials(Typeset_TYP_Text* self)
{
    typedef ScriptingArray* (*Hook)(Text*);
    return UI_VIRTUAL(Hook, self, VO2ROD_CLASS(Typeset_TYP_Text), "GetSharedMaterials", 0)(self);
}

// There is no comparison here, so each write runs the hook and marks the text, even with the same
// array.
void TYP_Text_set_fontSharedMaterials(Typeset_TYP_Text* self, ScriptingArray* value)
{
    CallHook1<void, ScriptingArray*>(self, "SetSharedMaterials", value);
    Changed(self, PC | IP | V | M, nullptr);
}

// Reading this property runs a hook, so it may do more than return a field: the component decides
// what to hand out for the shared material.
VuruzEngine_Material* TYP_Text_get_fontMaterial(Typeset_TYP_Text* self)
{
    return CallHook1<VuruzEngine_Material*, VuruzEngine_Material*>(self, "GetMaterial", self->m_fontSharedMaterial);
}

// Recognises the current material by instance id and, unlike fontSharedMaterial, writes the field
// directly without the SetSharedMaterial hook. Null over null passes the test and counts as a
// change.
void TYP_Text_set_fontMaterial(Typeset_TYP_Text* self, VuruzEngine_Material* value)
{
    // Null is never the same material as an existing one.
    if (self->m_fontSharedMaterial != nullptr && value != nullptr &&
        EngineObject_GetInstanceID(AsObject(self->m_fontSharedMaterial)) == EngineObject_GetInstanceID(AsObject(value)))
        return;
    self->m_fontSharedMaterial = value;
    // Has to follow the store: the hook gets no argument, so it can only judge the material that
    // is now in the field.
    self->m_padding = PaddingForMaterial(self);
    Changed(self, PC | IP | V | M, nullptr);
}

ScriptingArray* TYP_Text_get_fontMaterials(Typeset_TYP_Text* self)
{
    return CallHook1<ScriptingArray*, ScriptingArray*>(self, "GetMaterials", self->m_fontMaterials);
}

// Uses the same hook and flags as the fontSharedMaterials setter, so both writes have the same
// effect.
void TYP_Text_set_fontMaterials(Typeset_TYP_Text* self, ScriptingArray* value)
{
    CallHook1<void, ScriptingArray*>(self, "SetSharedMaterials", value);
    Changed(self, PC | IP | V | M, nullptr);
}

VuruzEngine_Color TYP_Text_get_color(Typeset_TYP_Text* self)
{
    return self->m_color;
}

// Only the vertices are marked; text, sizes and layout stay valid. Very small steps are dropped:
// moving one channel from 0.5 to 0.500005 gives a sum of 2.5e-11, which is below the limit.
void TYP_Text_set_color(Typeset_TYP_Text* self, VuruzEngine_Color value)
{
    if (SameColor(self->m_color, value))
        return;
    self->m_color = value;
    Changed(self, PC | V, nullptr);
}

float TYP_Text_get_alpha(Typeset_TYP_Text* self)
{
    return self->m_color.a;
}

// Compares exactly, so the step of 0.000005 that set_color drops is kept here. It writes into
// m_color directly, so colour and alpha share one value, and a component's override of set_color
// is not called.
void TYP_Text_set_alpha(Typeset_TYP_Text* self, float value)
{
    if (self->m_color.a == value)
        return;
    self->m_color.a = value;
    Changed(self, PC | V, nullptr);
}

// With a shared material the material is the authority, and the stored value follows it.
VuruzEngine_Color32 TYP_Text_get_faceColor(Typeset_TYP_Text* self)
{
    // Without a material there is nothing to read, so the stored value is the answer.
    if (self->m_fontSharedMaterial == nullptr)
        return self->m_faceColor;
    // The material's float colour is cut to bytes and kept, so the next set_faceColor compares
    // with what the material held at this read.
    self->m_faceColor = ToColor32(
        Material_GetColor(self->m_fontSharedMaterial, TYP_ShaderUtilities_ID(kTYPShaderID_FaceColor)));
    return self->m_faceColor;
}

// Compares with the stored colour and does not read the material. The hook runs before the store,
// so an override gets the new colour only as its argument and still finds the old one in
// m_faceColor.
void TYP_Text_set_faceColor(Typeset_TYP_Text* self, VuruzEngine_Color32 value)
{
    if (SameColor32(self->m_faceColor, value))
        return;
    CallHook1<void, VuruzEngine_Color32>(self, "SetFaceColor", value);
    self->m_faceColor = value;
    Changed(self, PC | V | M, nullptr);
}

// Works like get_faceColor: a read refreshes the stored colour from the material, so this getter
// writes to the text.
VuruzEngine_Color32 TYP_Text_get_outlineColor(Typeset_TYP_Text* self)
{
    if (self->m_fontSharedMaterial == nullptr)
        return self->m_outlineColor;
    self->m_outlineColor = ToColor32(
        Material_GetColor(self->m_fontSharedMaterial, TYP_ShaderUtilities_ID(kTYPShaderID_OutlineColor)));
    return self->m_outlineColor;
}

void TYP_Text_set_outlineColor(Typeset_TYP_Text* self, VuruzEngine_Color32 value)
{
    if (SameColor32(self->m_outlineColor, value))
        return;
    // The component passes the colour on in its override; the base body does nothing, and then
    // only the stored value changes.
    CallHook1<void, VuruzEngine_Color32>(self, "SetOutlineColor", value);
    self->m_outlineColor = value;
    Changed(self, PC | V, nullptr);
}

float TYP_Text_get_outlineWidth(Typeset_TYP_Text* self)
{
    if (self->m_fontSharedMaterial == nullptr)
        return self->m_outlineWidth;
    // The width stays a float on the way from the material, so nothing is lost as it is with the
    // two byte colours.
    self->m_outlineWidth =
        Material_GetFloat(self->m_fontSharedMaterial, TYP_ShaderUtilities_ID(kTYPShaderID_OutlineWidth));
    return self->m_outlineWidth;
}

// The comparison is exact, and the stored width it uses is the last one set or read from the
// material.
void TYP_Text_set_outlineWidth(Typeset_TYP_Text* self, float value)
{
    if (self->m_outlineWidth == value)
        return;
    CallHook1<void, float>(self, "SetOutlineThickness", value);
    self->m_outlineWidth = value;
    Changed(self, PC | V, nullptr);
}

float TYP_Text_get_fontSize(Typeset_TYP_Text* self)
{
    return self->m_fontSize;
}

// Asks for new sizes and a new layout but not for a parse, since the parsed text does not change
// with the size.
void TYP_Text_set_fontSize(Typeset_TYP_Text* self, float value)
{
    if (self->m_fontSize == value)
        return;
    self->m_fontSize = value;
    // While auto-sizing the base stays the author's size, the search moves fontSize.
    if (!self->m_enableAutoSizing)
        self->m_fontSizeBase = value;
    Changed(self, PC | SR | V | L, nullptr);
}

float TYP_Text_get_fontScale(Typeset_TYP_Text* self)
{
    return self->m_fontScale;
}

// With a canvas and a font, this is the font size divided by the point size of the current face:
// 36 over 90 gives 0.4. Without a canvas it is 1, and with a canvas but no font it is the canvas
// scale.
float TYP_Text_get_pixelsPerUnit(Typeset_TYP_Text* self)
{
    VuruzEngine_Canvas* canvas = Graphic_get_canvas(AsGraphic(self));
    if (!UIExists(canvas))
        return 1.0f;
    if (!UIExists(self->m_font))
        return Canvas_get_scaleFactor(canvas);
    // The current font asset is a field apart from m_font, so it gets its own tests. The size
    // tests avoid a division by zero and turn zero or negative sizes into 1.
    Typeset_TYP_FontAsset* current = self->m_currentFontAsset;
    if (!UIExists(current) || current->faceInfo == nullptr || current->faceInfo->pointSize <= 0.0f ||
        self->m_fontSize <= 0.0f)
        return 1.0f;
    return self->m_fontSize / current->faceInfo->pointSize;
}

bool TYP_Text_get_isTextOverflowing(Typeset_TYP_Text* self)
{
    return self->m_firstOverflowCharacterIndex != -1;
}

int32_t TYP_Text_get_firstOverflowCharacterIndex(Typeset_TYP_Text* self)
{
    return self->m_firstOverflowCharacterIndex;
}

Typeset_TYP_Text* TYP_Text_get_linkedTextComponent(Typeset_TYP_Text* self)
{
    return self->m_linkedTextComponent;
}

// A chain is torn down one link at a time from the front; each text gets its own markings.
void TYP_Text_set_linkedTextComponent(Typeset_TYP_Text* self, Typeset_TYP_Text* value)
{
    // Compares plain pointers, unlike the font setter. Writing the link it already has skips the
    // teardown but still reaches Changed at the end, so the text is marked in any case.
    if (self->m_linkedTextComponent != value)
    {
        Typeset_TYP_Text* previous = self->m_linkedTextComponent;
        if (previous != nullptr)
        {
            // With A linked to B and B to C, setting A's link to null comes here for B. Its
            // overflow mode is reset, the recursive call does the same for C and clears B's link,
            // and then B is marked as no longer linked. The recursion ends at a text that has no
            // link.
            TYP_Text_set_overflowMode(previous, kOverflowSpill);
            TYP_Text_set_linkedTextComponent(previous, nullptr);
            TYP_Text_set_isLinkedTextComponent(previous, false);
        }
        // Comes after the old chain is released. If A was linked to B and B to C, and A is now
        // linked to C, the teardown first unmarks C and the line below then marks it as linked
        // again. The other order would leave C unmarked.
        self->m_linkedTextComponent = value;
        if (value != nullptr)
            TYP_Text_set_isLinkedTextComponent(value, true);
    }
    Changed(self, PC | SR | V | L, nullptr);
}

bool TYP_Text_get_isLinkedTextComponent(Typeset_TYP_Text* self)
{
    return self->m_isLinkedTextComponent;
}

// Has no comparison, so each call marks the text. A text released from a chain starts at its first
// character again, since the start it had been given belonged to the chain.
void TYP_Text_set_isLinkedTextComponent(Typeset_TYP_Text* self, bool value)
{
    self->m_isLinkedTextComponent = value;
    if (!value)
        self->m_firstVisibleCharacter = 0;
    Changed(self, PC | SR | V | L, nullptr);
}

bool TYP_Text_get_isTextTruncated(Typeset_TYP_Text* self)
{
    return self->m_isTextTruncated;
}

VuruzEngine_Vector4 TYP_Text_get_margin(Typeset_TYP_Text* self)
{
    return self->m_margin;
}

// The margin is stored before ComputeMarginSize runs as the hook, and vertices are marked only
// after it, so an override can work out its new size in between.
void TYP_Text_set_margin(Typeset_TYP_Text* self, VuruzEngine_Vector4 value)
{
    if (SameVector4(self->m_margin, value))
        return;
    self->m_margin = value;
    Changed(self, PC | V, "ComputeMarginSize");
}

Typeset_TYP_TextInfo* TYP_Text_get_textInfo(Typeset_TYP_Text* self)
{
    return self->m_textInfo;
}

bool TYP_Text_get_havePropertiesChanged(Typeset_TYP_Text* self)
{
    return self->m_havePropertiesChanged;
}

// A change in either direction asks for a parse and marks the whole graphic, so clearing the flag
// through this setter has the same follow-ups as raising it. Mark writes the field directly and
// has none of them.
void TYP_Text_set_havePropertiesChanged(Typeset_TYP_Text* self, bool value)
{
    if (self->m_havePropertiesChanged == value)
        return;
    self->m_havePropertiesChanged = value;
    self->m_isInputParsingRequired = true;
    CallGraphic(self, "SetAllDirty");
}

bool TYP_Text_get_isUsingBold(Typeset_TYP_Text* self)
{
    return self->m_isUsingBold;
}

bool TYP_Text_get_isUsingLegacyAnimationComponent(Typeset_TYP_Text* self)
{
    return self->m_isUsingLegacyAnimationComponent;
}

void TYP_Text_set_isUsingLegacyAnimationComponent(Typeset_TYP_Text* self, bool value)
{
    self->m_isUsingLegacyAnimationComponent = value;
}

bool TYP_Text_get_autoSizeTextContainer(Typeset_TYP_Text* self)
{
    return self->m_autoSizeTextContainer;
}

// Only stores the value. ApplyDefaultSettings calls this through its virtual slot, so a component
// that must also resize its rectangle can do that in an override.
void TYP_Text_set_autoSizeTextContainer(Typeset_TYP_Text* self, bool value)
{
    self->m_autoSizeTextContainer = value;
}

VuruzEngine_Mesh* TYP_Text_get_mesh(Typeset_TYP_Text* self)
{
    return self->m_mesh;
}

bool TYP_Text_get_isVolumetricText(Typeset_TYP_Text* self)
{
    return self->m_isVolumetricText;
}

void TYP_Text_set_isVolumetricText(Typeset_TYP_Text* self, bool value)
{
    if (self->m_isVolumetricText == value)
        return;
    self->m_isVolumetricText = value;
    // Does by hand what the PC flag would do, so PC is absent from the flags passed to Changed
    // below.
    self->m_havePropertiesChanged = true;
    // The text info may not exist yet. When it does, its vertex layout is reset for the new mode
    // before the vertices are marked for rebuilding.
    if (self->m_textInfo != nullptr)
        TYP_TextInfo_ResetVertexLayout(self->m_textInfo, value);
    Changed(self, IP | V | L, nullptr);
}

// A text without a string, or one still waiting for its resources, takes the project defaults. A
// text that has a string keeps its own values and at most gets its alignment converted. The fields
// are written directly and not through the setters, so these writes mark nothing as dirty.
void TYP_Text_ApplyDefaultSettings(Typeset_TYP_Text* self, VuruzEngine_Vector2 defaultContainerSize)
{
    if (self->m_text == nullptr || self->m_isWaitingOnResourceLoad)
    {
        if (TYP_Settings_get_fitRectToText())
        {
            // Goes through the virtual slot, because the base setter would only store the flag.
            typedef void (*Setter)(Text*, bool);
            UI_VIRTUAL(Setter, self, VO2ROD_CLASS(Typeset_TYP_Text), "set_autoSizeTextContainer", 1)(self, true);
        }
        else
        {
            // The given size is used only in this branch; when the rectangle is fitted to the
            // text, defaultContainerSize is ignored.
            RectTransform_set_sizeDelta(Graphic_get_rectTransform(AsGraphic(self)), defaultContainerSize);
        }
        self->m_enableWordWrapping = TYP_Settings_get_wordWrapping();
        self->m_enableKerning = TYP_Settings_get_kerning();
        self->m_extraPadding = TYP_Settings_get_extraPadding();
        self->m_tintAllSprites = TYP_Settings_get_tintAllSprites();
        self->m_parseCtrlCharacters = TYP_Settings_get_parseEscapeCharacters();
        // Read once, so the four sizes below come from the same number. A default of 36 with
        // ratios of 0.5 and 2, for example, gives an auto-size range of 18 to 72.
        const float size = TYP_Settings_get_defaultFontSize();
        self->m_fontSize = size;
        self->m_fontSizeBase = size;
        self->m_fontSizeMin = size * TYP_Settings_get_autoSizeMinRatio();
        self->m_fontSizeMax = size * TYP_Settings_get_autoSizeMaxRatio();
        // Set without converting anything, so a later call, made when the text has a string, does
        // not take the current alignment for an old index.
        self->m_isAlignmentEnumConverted = true;
        // Cleared last. From now on a text with a string goes to the other branch, and its values
        // are no longer replaced by the defaults.
        self->m_isWaitingOnResourceLoad = false;
    }
    else if (!self->m_isAlignmentEnumConverted)
    {
        // The flag limits the conversion to one run; a second would read an already converted
        // value as an old index.
        self->m_isAlignmentEnumConverted = true;
        self->m_alignment = TYP_Compatibility_ConvertLegacyAlignment(self->m_alignment);
    }
}

// Keeps the glyphs of "_" (95) and of the ellipsis (0x2026) at hand. Both fields are cleared
// first, so a null font, a font without a dictionary or a missing character leaves null and never
// a glyph of the previous font.
void TYP_Text_CacheSpecialGlyphs(Typeset_TYP_Text* self, Typeset_TYP_FontAsset* font)
{
    self->m_cached_Underline_Glyph = nullptr;
    self->m_cached_Ellipsis_Glyph = nullptr;
    if (font == nullptr)
        return;
    TYP_GlyphDictionary* glyphs = TYP_FontAsset_get_characterDictionary(font);
    if (glyphs == nullptr)
        return;
    Typeset_TYP_FontGlyph* glyph = nullptr;
    // The glyph is kept under the type of a text element, so the cast relies on a font glyph
    // beginning with its text element part.
    if (Dictionary_TryGetValue(glyphs, 95, &glyph))
        self->m_cached_Underline_Glyph = reinterpret_cast<Typeset_TYP_TextElement*>(glyph);
    glyph = nullptr;
    if (Dictionary_TryGetValue(glyphs, 0x2026, &glyph))
        self->m_cached_Ellipsis_Glyph = reinterpret_cast<Typeset_TYP_TextElement*>(glyph);
}

// Older data kept the alignment as a 1..23 index under its former name.
void TYP_Text_OnAfterDeserialize(Typeset_TYP_Text* self)
{
    // 0 means there is no old index to take over, so the alignment that was loaded stands.
    if (self->m_lineJustification == 0)
        return;
    self->m_alignment = TYP_Compatibility_ConvertLegacyAlignment(self->m_lineJustification);
    // Zeroed so that data saved from now on is not converted again on loading, which would
    // overwrite a newer alignment. The flag set next keeps ApplyDefaultSettings from converting
    // the result a second time.
    self->m_lineJustification = 0;
    self->m_isAlignmentEnumConverted = true;
}

// Looks the component up on first use and keeps it. A missing one is not remembered, so each read
// searches again and finds a layout element that was added later.
ScriptingObject* TYP_Text_get_layoutElement(Typeset_TYP_Text* self)
{
    if (!EngineObject_op_Equality(AsObject(self->m_LayoutElement), nullptr))
        return self->m_LayoutElement;
    ScriptingObject* found =
        Component_GetComponent(reinterpret_cast<VuruzEngine_Component*>(self),
                               scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_LayoutElement)));
    // A result that the engine counts as null is stored as a real null pointer, so the returned
    // value can be tested directly.
    self->m_LayoutElement = EngineObject_op_Equality(AsObject(found), nullptr) ? nullptr : found;
    return self->m_LayoutElement;
}

// Reading this property can change the scene: if the object has no animator, one is added to it. A
// kept animator that has since been destroyed compares equal to null, so it is looked up or added
// anew.
Typeset_TYP_SpriteAnimator* TYP_Text_get_spriteAnimator(Typeset_TYP_Text* self)
{
    if (!EngineObject_op_Equality(AsObject(self->m_spriteAnimator), nullptr))
        return reinterpret_cast<Typeset_TYP_SpriteAnimator*>(self->m_spriteAnimator);
    VuruzEngine_Component* component = reinterpret_cast<VuruzEngine_Component*>(self);
    ScriptingObject* type = scripting_class_get_type_object(VO2ROD_CLASS(Typeset_TYP_SpriteAnimator));
    ScriptingObject* found = Component_GetComponent(component, type);
    if (EngineObject_op_Equality(AsObject(found), nullptr))
        found = reinterpret_cast<ScriptingObject*>(GameObject_AddComponent(
            reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(component)), type));
    self->m_spriteAnimator = found;
    return reinterpret_cast<Typeset_TYP_SpriteAnimator*>(found);
}

// Makes a separate material, so later changes to it do not reach the source. The keywords are set
// explicitly after the copy. A source named "Font" gives "Font (Instance)", and an instance of
// that gets the suffix once more. The unnamed text parameter is there only for the slot's
// signature.
VuruzEngine_Material* TYP_Text_CreateMaterialInstance(Typeset_TYP_Text*, VuruzEngine_Material* source)
{
    auto* copy = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    Material_ctor(copy, source);
    Material_set_shaderKeywords(copy, Material_get_shaderKeywords(source));
    EngineObject_set_name(AsObject(copy), String_Concat2(EngineObject_get_name(AsObject(source)),
                                                         scripting_string_new(" (Instance)")));
    return copy;
}

void TYP_Text_CrossFadeColor(Typeset_TYP_Text* self, VuruzEngine_Color targetColor, float duration,
                             bool ignoreTimeScale, bool useAlpha)
{
    typedef void (*GraphicFade)(Text*, VuruzEngine_Color, float, bool, bool, bool);
    // The lookup asks for five parameters, which is a different slot from the four-parameter
    // CrossFadeColor registered for this function, so the call does not come back here. The extra
    // true lets the red, green and blue channels fade as well.
    UI_VIRTUAL(GraphicFade, self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "CrossFadeColor", 5)(
        self, targetColor, duration, ignoreTimeScale, useAlpha, true);
    typedef void (*TextFade)(Text*, VuruzEngine_Color, float, bool, bool);
    // After the graphic's own fade the component gets the same values, so an override can fade
    // whatever else it draws.
    UI_VIRTUAL(TextFade, self, VO2ROD_CLASS(Typeset_TYP_Text), "InternalCrossFadeColor", 4)(
        self, targetColor, duration, ignoreTimeScale, useAlpha);
}

// Calls the graphic's function directly, as an override calls its base. This method has the same
// name and parameter count, so a lookup by name on the object could lead back to it.
void TYP_Text_CrossFadeAlpha(Typeset_TYP_Text* self, float alpha, float duration, bool ignoreTimeScale)
{
    Graphic_CrossFadeAlpha(AsGraphic(self), alpha, duration, ignoreTimeScale);
    typedef void (*TextFade)(Text*, float, float, bool);
    UI_VIRTUAL(TextFade, self, VO2ROD_CLASS(Typeset_TYP_Text), "InternalCrossFadeAlpha", 3)(
        self, alpha, duration, ignoreTimeScale);
}

// Goes round set_text: there is no comparison, so even an equal string is rebuilt, and the update
// is forced at once. The render mode is 0 only during that update and is 255 afterwards, whatever
// it was before.
void TYP_Text_SetTextAndRegenerate(Typeset_TYP_Text* self, ScriptingString* text)
{
    self->m_text = text;
    self->m_renderMode = 0;
    // The field was written directly, so the need for a parse has to be raised here; otherwise the
    // update could go on with the previous parse.
    self->m_isInputParsingRequired = true;
    CallHook(self, "ForceMeshUpdate");
    self->m_renderMode = 255;
}

// Copies the four corner colours into the text and keeps no reference to the asset, so later edits
// of the asset do not show here. A null gradient leaves the text untouched and unmarked.
void TYP_Text_CopyColorGradient(Typeset_TYP_Text* self, Typeset_TYP_ColorGradient* gradient)
{
    if (gradient == nullptr)
        return;
    VertexColorGradient_ctor(&self->m_colorGradient, gradient->topLeft, gradient->topRight, gradient->bottomLeft,
                             gradient->bottomRight);
    CallGraphic(self, "SetVerticesDirty");
}

namespace
{
// The serialization interface asks for a callback in both directions, but only the one after
// loading has work to do.
void OnBeforeSerialize(Text*) {}
void ForceUpdateBool(Text*, bool) {}
void ForceUpdate(Text*) {}
void Ctor(Text* self) { TYP_Text_ctor(self); }
} // namespace

// Declares a protected field and adds the attribute that has it saved all the same. The attribute
// call names no field, so it has to follow its declaration directly. The macro expands to two
// statements and cannot be the body of an if without braces.
#define TYP_TEXT_STORED(member, managed)                                                                               \
    VO2ROD_FIELD(member, managed, kFieldAttrFamily);                                                                  \
    builder.FieldAttribute("VuruzEngine.SerializeField")

// Describes the type to the runtime as abstract, so managed code can only create components
// derived from it. Field types are given by name and must agree with the struct's members; enums
// such as the alignment are declared as plain 32-bit integers.
VO2ROD_CLASS_BEGIN(Typeset_TYP_Text, VUZ_TYPESET_IMAGE, "Typeset", "TYP_Text",
                   VO2ROD_DEF(VuruzEngine_UI_MaskableGraphic), kTypeAttrPublic | kTypeAttrAbstract)
    builder.Interface("VuruzEngine.ISerializationCallbackReceiver");
    TYP_TEXT_STORED(m_text, "System.String");
    TYP_TEXT_STORED(m_isRightToLeftText, "System.Boolean");
    TYP_TEXT_STORED(m_font, "Typeset.TYP_FontAsset");
    TYP_TEXT_STORED(m_fontSharedMaterial, "VuruzEngine.Material");
    TYP_TEXT_STORED(m_fontSharedMaterials, "VuruzEngine.Material[]");
    TYP_TEXT_STORED(m_fontMaterial, "VuruzEngine.Material");
    TYP_TEXT_STORED(m_fontMaterials, "VuruzEngine.Material[]");
    TYP_TEXT_STORED(m_color, "VuruzEngine.Color");
    TYP_TEXT_STORED(m_enableVertexGradient, "System.Boolean");
    TYP_TEXT_STORED(m_colorGradient, "Typeset.VertexColorGradient");
    TYP_TEXT_STORED(m_colorGradientPreset, "Typeset.TYP_ColorGradient");
    TYP_TEXT_STORED(m_spriteAsset, "Typeset.TYP_SpriteAsset");
    TYP_TEXT_STORED(m_tintAllSprites, "System.Boolean");
    TYP_TEXT_STORED(m_overrideColorTags, "System.Boolean");
    TYP_TEXT_STORED(m_faceColor, "VuruzEngine.Color32");
    TYP_TEXT_STORED(m_outlineColor, "VuruzEngine.Color32");
    TYP_TEXT_STORED(m_outlineWidth, "System.Single");
    TYP_TEXT_STORED(m_fontSize, "System.Single");
    TYP_TEXT_STORED(m_fontSizeBase, "System.Single");
    TYP_TEXT_STORED(m_fontWeight, "System.Int32");
    TYP_TEXT_STORED(m_enableAutoSizing, "System.Boolean");
    TYP_TEXT_STORED(m_fontSizeMin, "System.Single");
    TYP_TEXT_STORED(m_fontSizeMax, "System.Single");
    TYP_TEXT_STORED(m_fontStyle, "System.Int32");
    TYP_TEXT_STORED(m_alignment, "System.Int32");
    // Kept among the saved fields so that old data can still deliver its alignment index;
    // OnAfterDeserialize takes it over and sets it to 0.
    TYP_TEXT_STORED(m_lineJustification, "System.Int32");
    TYP_TEXT_STORED(m_characterSpacing, "System.Single");
    TYP_TEXT_STORED(m_wordSpacing, "System.Single");
    TYP_TEXT_STORED(m_lineSpacing, "System.Single");
    TYP_TEXT_STORED(m_lineSpacingAdjustment, "System.Single");
    TYP_TEXT_STORED(m_paragraphSpacing, "System.Single");
    TYP_TEXT_STORED(m_characterWidthAdjustment, "System.Single");
    TYP_TEXT_STORED(m_enableWordWrapping, "System.Boolean");
    TYP_TEXT_STORED(m_wordWrappingRatios, "System.Single");
    TYP_TEXT_STORED(m_overflowMode, "System.Int32");
    TYP_TEXT_STORED(m_linkedTextComponent, "Typeset.TYP_Text");
    TYP_TEXT_STORED(m_isLinkedTextComponent, "System.Boolean");
    TYP_TEXT_STORED(m_enableKerning, "System.Boolean");
    TYP_TEXT_STORED(m_extraPadding, "System.Boolean");
    TYP_TEXT_STORED(m_richText, "System.Boolean");
    TYP_TEXT_STORED(m_parseCtrlCharacters, "System.Boolean");
    TYP_TEXT_STORED(m_isOverlay, "System.Boolean");
    TYP_TEXT_STORED(m_isOrthographic, "System.Boolean");
    TYP_TEXT_STORED(m_enableCulling, "System.Boolean");
    TYP_TEXT_STORED(m_ignoreRectMaskCulling, "System.Boolean");
    TYP_TEXT_STORED(m_horizontalMapping, "System.Int32");
    TYP_TEXT_STORED(m_verticalMapping, "System.Int32");
    TYP_TEXT_STORED(m_mappingUvLineOffset, "System.Single");
    TYP_TEXT_STORED(m_geometrySortingOrder, "System.Int32");
    TYP_TEXT_STORED(m_firstVisibleCharacter, "System.Int32");
    TYP_TEXT_STORED(m_maxVisibleCharacters, "System.Int32");
    TYP_TEXT_STORED(m_maxVisibleWords, "System.Int32");
    TYP_TEXT_STORED(m_maxVisibleLines, "System.Int32");
    TYP_TEXT_STORED(m_useMaxVisibleDescender, "System.Boolean");
    TYP_TEXT_STORED(m_pageToDisplay, "System.Int32");
    TYP_TEXT_STORED(m_margin, "VuruzEngine.Vector4");
    TYP_TEXT_STORED(m_havePropertiesChanged, "System.Boolean");
    TYP_TEXT_STORED(m_isUsingLegacyAnimationComponent, "System.Boolean");
    TYP_TEXT_STORED(m_autoSizeTextContainer, "System.Boolean");
    TYP_TEXT_STORED(m_isVolumetricText, "System.Boolean");
    TYP_TEXT_STORED(m_isAlignmentEnumConverted, "System.Boolean");
    TYP_TEXT_STORED(m_isWaitingOnResourceLoad, "System.Boolean");
    TYP_TEXT_STORED(m_inputSource, "System.Int32");
    // Working state that is not saved. A loaded text starts without it and has to get its parse,
    // sizes and mesh again.
    const uint32_t hidden = kFieldAttrFamily | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_isInputParsingRequired, "System.Boolean", hidden);
    VO2ROD_FIELD(m_isCalculateSizeRequired, "System.Boolean", hidden);
    VO2ROD_FIELD(m_renderMode, "System.Int32", hidden);
    VO2ROD_FIELD(m_textInfo, "Typeset.TYP_TextInfo", hidden);
    VO2ROD_FIELD(m_mesh, "VuruzEngine.Mesh", hidden);
    VO2ROD_FIELD(m_charBuffer, "System.Int32[]", hidden);
    // Init-only: managed code may read these, and Cctor is the one place here that writes them.
    const uint32_t statics = kFieldAttrFamily | kFieldAttrStatic | kFieldAttrInitOnly;
    VO2ROD_STATIC_FIELD(Typeset_TYP_Text_StaticFields, s_colorWhite, "VuruzEngine.Color32", statics);
    VO2ROD_STATIC_FIELD(Typeset_TYP_Text_StaticFields, k_LargePositiveVector2, "VuruzEngine.Vector2", statics);
    VO2ROD_STATIC_FIELD(Typeset_TYP_Text_StaticFields, k_LargeNegativeVector2, "VuruzEngine.Vector2", statics);
    VO2ROD_STATIC_FIELD(Typeset_TYP_Text_StaticFields, k_LargePositiveFloat, "System.Single", statics);
    VO2ROD_STATIC_FIELD(Typeset_TYP_Text_StaticFields, k_LargeNegativeFloat, "System.Single", statics);
    VO2ROD_STATIC_FIELD(Typeset_TYP_Text_StaticFields, k_LargePositiveInt, "System.Int32", statics);
    VO2ROD_STATIC_FIELD(Typeset_TYP_Text_StaticFields, k_LargeNegativeInt, "System.Int32", statics);
    // Registers the function that scripting_runtime_class_init runs before the first use of the
    // static fields.
    builder.ClassConstructor(&Cctor);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t virtProp = virt | kMethodAttrSpecialName;
    // Protected virtual methods, the hooks that a component overrides. Methods that outside code
    // may call as well use virt.
    const uint32_t slot = kMethodAttrFamily | kMethodAttrVirtual;
    // Protected, as the class is abstract and only a derived constructor calls it.
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
// Second use of the property list, now to register the accessors generated above. A property added
// to the list gets its functions and its registration together.
#define TYP_TEXT_PROPERTY(name, CType, managed, compared, flags, hook)                                                 \
    VO2ROD_METHOD("get_" #name, TYP_Text_get_##name, managed, "", prop);                                              \
    VO2ROD_METHOD("set_" #name, TYP_Text_set_##name, "System.Void", managed, prop);
#include "Typeset/TextPropertyList.inc"
// For the accessor pairs written out by hand. It builds the function names from the property name,
// so both a getter and a setter must exist; properties that can only be read are registered singly
// below.
#define TYP_TEXT_ACCESSORS(name, managed)                                                                              \
    VO2ROD_METHOD("get_" #name, TYP_Text_get_##name, managed, "", prop);                                              \
    VO2ROD_METHOD("set_" #name, TYP_Text_set_##name, "System.Void", managed, prop)
    TYP_TEXT_ACCESSORS(text, "System.String");
    TYP_TEXT_ACCESSORS(font, "Typeset.TYP_FontAsset");
    TYP_TEXT_ACCESSORS(fontSharedMaterial, "VuruzEngine.Material");
    TYP_TEXT_ACCESSORS(fontSharedMaterials, "VuruzEngine.Material[]");
    TYP_TEXT_ACCESSORS(fontMaterial, "VuruzEngine.Material");
    TYP_TEXT_ACCESSORS(fontMaterials, "VuruzEngine.Material[]");
    TYP_TEXT_ACCESSORS(alpha, "System.Single");
    TYP_TEXT_ACCESSORS(faceColor, "VuruzEngine.Color32");
    TYP_TEXT_ACCESSORS(outlineColor, "VuruzEngine.Color32");
    TYP_TEXT_ACCESSORS(outlineWidth, "System.Single");
    TYP_TEXT_ACCESSORS(fontSize, "System.Single");
    TYP_TEXT_ACCESSORS(linkedTextComponent, "Typeset.TYP_Text");
    TYP_TEXT_ACCESSORS(isLinkedTextComponent, "System.Boolean");
    TYP_TEXT_ACCESSORS(havePropertiesChanged, "System.Boolean");
    TYP_TEXT_ACCESSORS(isUsingLegacyAnimationComponent, "System.Boolean");
    TYP_TEXT_ACCESSORS(isVolumetricText, "System.Boolean");
#undef TYP_TEXT_ACCESSORS
    // Colour is virtual while alpha is not, so a component that reacts to colour in its own
    // set_color is not told of alpha changes.
    VO2ROD_METHOD("get_color", TYP_Text_get_color, "VuruzEngine.Color", "", virtProp);
    VO2ROD_METHOD("set_color", TYP_Text_set_color, "System.Void", "VuruzEngine.Color", virtProp);
    VO2ROD_METHOD("get_fontScale", TYP_Text_get_fontScale, "System.Single", "", prop);
    VO2ROD_METHOD("get_pixelsPerUnit", TYP_Text_get_pixelsPerUnit, "System.Single", "", prop);
    VO2ROD_METHOD("get_isTextOverflowing", TYP_Text_get_isTextOverflowing, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_firstOverflowCharacterIndex", TYP_Text_get_firstOverflowCharacterIndex, "System.Int32", "",
                  prop);
    VO2ROD_METHOD("get_isTextTruncated", TYP_Text_get_isTextTruncated, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_textInfo", TYP_Text_get_textInfo, "Typeset.TYP_TextInfo", "", prop);
    VO2ROD_METHOD("get_isUsingBold", TYP_Text_get_isUsingBold, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_margin", TYP_Text_get_margin, "VuruzEngine.Vector4", "", virtProp);
    VO2ROD_METHOD("set_margin", TYP_Text_set_margin, "System.Void", "VuruzEngine.Vector4", virtProp);
    // Virtual so that ApplyDefaultSettings reaches a component's own setter.
    VO2ROD_METHOD("get_autoSizeTextContainer", TYP_Text_get_autoSizeTextContainer, "System.Boolean", "", virtProp);
    VO2ROD_METHOD("set_autoSizeTextContainer", TYP_Text_set_autoSizeTextContainer, "System.Void", "System.Boolean",
                  virtProp);
    VO2ROD_METHOD("get_mesh", TYP_Text_get_mesh, "VuruzEngine.Mesh", "", virtProp);
    // From here on the names are the ones CallHook and its relatives look up. A renamed slot has
    // to be renamed in those calls too, because the lookup result is used without a test.
    VO2ROD_METHOD("LoadFontAsset", Nothing, "System.Void", "", slot);
    VO2ROD_METHOD("SetSharedMaterial", NothingWithMaterial, "System.Void", "VuruzEngine.Material", slot);
    VO2ROD_METHOD("GetMaterial", NoMaterial, "VuruzEngine.Material", "VuruzEngine.Material", slot);
    VO2ROD_METHOD("GetSharedMaterials", NoMaterials, "VuruzEngine.Material[]", "", slot);
    VO2ROD_METHOD("SetSharedMaterials", NothingWithArray, "System.Void", "VuruzEngine.Material[]", slot);
    VO2ROD_METHOD("GetMaterials", NoMaterialsFrom, "VuruzEngine.Material[]", "VuruzEngine.Material[]", slot);
    VO2ROD_METHOD("SetFaceColor", NothingWithColor32, "System.Void", "VuruzEngine.Color32", slot);
    VO2ROD_METHOD("SetOutlineColor", NothingWithColor32, "System.Void", "VuruzEngine.Color32", slot);
    VO2ROD_METHOD("SetOutlineThickness", NothingWithFloat, "System.Void", "System.Single", slot);
    VO2ROD_METHOD("SetShaderDepth", Nothing, "System.Void", "", slot);
    VO2ROD_METHOD("SetCulling", Nothing, "System.Void", "", slot);
    // Two overloads under one name. The lookup tells them apart by parameter count, so a third
    // with one parameter would make it ambiguous.
    VO2ROD_METHOD("GetPaddingForMaterial", NoPadding, "System.Single", "", slot);
    VO2ROD_METHOD("GetPaddingForMaterial", NoPaddingFor, "System.Single", "VuruzEngine.Material", slot);
    VO2ROD_METHOD("GetTextContainerLocalCorners", NoCorners, "VuruzEngine.Vector3[]", "", slot);
    // The form without a parameter is the one SetTextAndRegenerate calls; with these empty bodies,
    // a component that overrides neither form does not rebuild.
    VO2ROD_METHOD("ForceMeshUpdate", ForceUpdate, "System.Void", "", virt);
    VO2ROD_METHOD("ForceMeshUpdate", ForceUpdateBool, "System.Void", "System.Boolean", virt);
    VO2ROD_METHOD("UpdateGeometry", NothingWithMesh, "System.Void", "VuruzEngine.Mesh,System.Int32", virt);
    VO2ROD_METHOD("UpdateVertexData", NothingWithInt, "System.Void", "System.Int32", virt);
    VO2ROD_METHOD("UpdateVertexData", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("UpdateMeshPadding", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("InternalCrossFadeColor", NoCrossFadeColor, "System.Void",
                  "VuruzEngine.Color,System.Single,System.Boolean,System.Boolean", slot);
    VO2ROD_METHOD("InternalCrossFadeAlpha", NoCrossFadeAlpha, "System.Void", "System.Single,System.Single,System.Boolean",
                  slot);
    VO2ROD_METHOD("SetArraySizes", NoArraySizes, "System.Int32", "System.Int32[]", slot);
    VO2ROD_METHOD("GetCompoundBounds", NoBounds, "VuruzEngine.Bounds", "", slot);
    VO2ROD_METHOD("GetTextInfo", NoTextInfo, "Typeset.TYP_TextInfo", "System.String", virt);
    // Found by name from the margin setter, which passes it to Changed as its hook.
    VO2ROD_METHOD("ComputeMarginSize", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("SetActiveSubMeshes", NothingWithBool, "System.Void", "System.Boolean", slot);
    VO2ROD_METHOD("DestroySubMeshObjects", Nothing, "System.Void", "", slot);
    VO2ROD_METHOD("ClearMesh", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("ClearMesh", NothingWithBool, "System.Void", "System.Boolean", virt);
    VO2ROD_METHOD("get_layoutElement", TYP_Text_get_layoutElement, "VuruzEngine.UI.LayoutElement", "", prop);
    VO2ROD_METHOD("get_spriteAnimator", TYP_Text_get_spriteAnimator, "Typeset.TYP_SpriteAnimator", "", prop);
    VO2ROD_METHOD("CreateMaterialInstance", TYP_Text_CreateMaterialInstance, "VuruzEngine.Material",
                  "VuruzEngine.Material", slot);
    VO2ROD_METHOD("CrossFadeColor", TYP_Text_CrossFadeColor, "System.Void",
                  "VuruzEngine.Color,System.Single,System.Boolean,System.Boolean", virt);
    VO2ROD_METHOD("CrossFadeAlpha", TYP_Text_CrossFadeAlpha, "System.Void", "System.Single,System.Single,System.Boolean",
                  virt);
    VO2ROD_METHOD("SetTextAndRegenerate", TYP_Text_SetTextAndRegenerate, "System.Void", "System.String",
                  kMethodAttrFamily);
    // Managed code knows this method as SetColorGradient, although the native function has another
    // name.
    VO2ROD_METHOD("SetColorGradient", TYP_Text_CopyColorGradient, "System.Void", "Typeset.TYP_ColorGradient",
                  kMethodAttrFamily);
    // These calls add the members for parsing, tags, vertices, measuring, snapshots and layout to
    // the same builder, so they must run before the description is closed.
    DescribeTextInputParsingMembers(builder);
    DescribeRichTextTagMembers(builder);
    DescribeTextVertexMembers(builder);
    DescribeParsedTextMembers(builder);
    DescribeTextMeasurementMembers(builder);
    DescribeLayoutSnapshotMembers(builder);
    DescribeTextLayoutMembers(builder);
    VO2ROD_METHOD("OnBeforeSerialize", OnBeforeSerialize, "System.Void", "", virt);
    VO2ROD_METHOD("OnAfterDeserialize", TYP_Text_OnAfterDeserialize, "System.Void", "", virt);
VO2ROD_CLASS_END()
