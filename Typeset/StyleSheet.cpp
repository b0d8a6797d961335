/*
 * Serves styles by name hash from one process-wide sheet. TYP_StyleSheet_get_instance picks the
 * sheet, caches it in a static field and fills its dictionary from its list;
 * TYP_StyleSheet_GetStyle then reads that dictionary. The list is the source and the dictionary is
 * derived, so edits to the list or to a style's name show up in look-ups only after a reload.
 */
#include "Typeset/StyleSheet.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/ResourcePaths.h"
#include "Typeset/Settings.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ResourcesGeneric.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"

typedef Typeset_TYP_StyleSheet Sheet;
typedef Typeset_TYP_Style Style;

namespace
{
Typeset_TYP_StyleSheet_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_StyleSheet));
    return VO2ROD_STATICS(Typeset_TYP_StyleSheet);
}

// Asks the engine object instead of comparing the pointer, because a reference can outlast the
// object it refers to.
bool Alive(Sheet* sheet)
{
    return EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(sheet));
}

// The base part is constructed first; the empty list and dictionary then let a new sheet be
// queried before any load.
void Ctor(Sheet* self)
{
    ScriptableObject_ctor(&self->base);
    self->styleList = List_New<Style*>(1);
    self->styleDictionary = Dictionary_New<int32_t, Style*>();
}

// Gives null both for an unknown hash and for a sheet that has no dictionary yet.
Style* GetStyleOf(Sheet* self, int32_t hashCode)
{
    Style* style = nullptr;
    if (self->styleDictionary != nullptr)
        Dictionary_TryGetValue(self->styleDictionary, hashCode, &style);
    return style;
}
} // namespace

Typeset_TYP_StyleSheet* TYP_StyleSheet_New()
{
    // As the engine makes assets, so that the native object exists before the constructor runs.
    return ScriptableObject_CreateInstance<Sheet>();
}

Typeset_TYP_StyleSheet* TYP_StyleSheet_get_instance()
{
    Typeset_TYP_StyleSheet_StaticFields* statics = Statics();
    if (Alive(statics->s_Instance))
        return statics->s_Instance;
    // Reached when nothing is cached or the cached sheet has gone. The settings come first, and
    // the resources are read only if the settings name no sheet.
    Sheet* sheet = TYP_Settings_get_defaultStyleSheet();
    if (sheet == nullptr)
        sheet = Resources_Load<Sheet>(scripting_string_new(kTYPDefaultStyleSheetResourcePath));
    // Stored even when null, which clears a dead reference and leaves the next call to search
    // again.
    statics->s_Instance = sheet;
    if (sheet == nullptr)
        return nullptr;
    // The dictionary is not saved with the sheet, so it has to be filled before the first look-up.
    TYP_StyleSheet_LoadStyleDictionaryInternal(sheet);
    return sheet;
}

// Returns the cached sheet if there is one; it does not force a reload, which is what
// RefreshStyles does.
Typeset_TYP_StyleSheet* TYP_StyleSheet_LoadDefaultStyleSheet()
{
    return TYP_StyleSheet_get_instance();
}

Typeset_TYP_Style* TYP_StyleSheet_GetStyle(int32_t hashCode)
{
    Sheet* sheet = TYP_StyleSheet_get_instance();
    return sheet != nullptr ? GetStyleOf(sheet, hashCode) : nullptr;
}

// Rebuilds the dictionary from the list. Entries must not be null, since each one is refreshed and
// read without a test.
void TYP_StyleSheet_LoadStyleDictionaryInternal(Typeset_TYP_StyleSheet* self)
{
    if (self->styleDictionary == nullptr)
        self->styleDictionary = Dictionary_New<int32_t, Style*>();
    Dictionary_Clear(self->styleDictionary);
    if (self->styleList == nullptr)
        return;
    const int32_t count = List_get_Count(self->styleList);
    for (int32_t i = 0; i < count; ++i)
    {
        Style* style = List_get_Item(self->styleList, i);
        // Must come before the key is read: it computes the hash from the current name, and the
        // stored one may be out of date.
        TYP_Style_RefreshStyle(style);
        // A later style with a taken hash stays in the list but cannot be found by hash. Hashes
        // 10, 20, 10 give two entries, with 10 leading to the first style.
        if (!Dictionary_ContainsKey(self->styleDictionary, style->hashCode))
            Dictionary_Add(self->styleDictionary, style->hashCode, style);
    }
}

// Moves the dictionary entry only; the style's own name and hash are untouched, so a reload files
// it under its name's hash again. An unknown old hash does nothing, and equal old and new hashes
// raise the duplicate error.
void TYP_StyleSheet_UpdateStyleDictionaryKey(Typeset_TYP_StyleSheet* self, int32_t oldHash, int32_t newHash)
{
    Style* style = GetStyleOf(self, oldHash);
    if (style == nullptr)
        return;
    // A new hash already taken raises the dictionary's duplicate-key error before anything moves.
    Dictionary_Add(self->styleDictionary, newHash, style);
    Dictionary_Remove(self->styleDictionary, oldHash);
}

// Forgetting the cached sheet first makes get_instance choose anew, so a changed default in the
// settings takes effect.
void TYP_StyleSheet_RefreshStyles()
{
    Statics()->s_Instance = nullptr;
    if (Sheet* sheet = TYP_StyleSheet_get_instance())
        TYP_StyleSheet_LoadStyleDictionaryInternal(sheet);
}

void TYP_StyleSheet_ResetForTests()
{
    Statics()->s_Instance = nullptr;
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_StyleSheet, VUZ_TYPESET_IMAGE, "Typeset", "TYP_StyleSheet",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(styleList, "System.Collections.Generic.List`1<Typeset.TYP_Style>", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    // Kept out of the saved asset, unlike the list above, because a load rebuilds it.
    VO2ROD_FIELD(styleDictionary, "System.Collections.Generic.Dictionary`2<System.Int32,Typeset.TYP_Style>",
                 kFieldAttrPrivate | kFieldAttrNotSerialized);
    (void)ListRecords<Typeset_TYP_Style*>::ListClass();
    (void)DictionaryRecords<int32_t, Typeset_TYP_Style*>::DictionaryClass();
    VO2ROD_STATIC_FIELD(Typeset_TYP_StyleSheet_StaticFields, s_Instance, "Typeset.TYP_StyleSheet",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t method = kMethodAttrPublic;
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", method | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_instance", TYP_StyleSheet_get_instance, "Typeset.TYP_StyleSheet", "", shared | kMethodAttrSpecialName);
    VO2ROD_METHOD("LoadDefaultStyleSheet", TYP_StyleSheet_LoadDefaultStyleSheet, "Typeset.TYP_StyleSheet", "", shared);
    VO2ROD_METHOD("GetStyle", TYP_StyleSheet_GetStyle, "Typeset.TYP_Style", "System.Int32", shared);
    VO2ROD_METHOD("LoadStyleDictionaryInternal", TYP_StyleSheet_LoadStyleDictionaryInternal, "System.Void", "", method);
    VO2ROD_METHOD("UpdateStyleDictionaryKey", TYP_StyleSheet_UpdateStyleDictionaryKey, "System.Void",
                  "System.Int32,System.Int32", method);
    VO2ROD_METHOD("RefreshStyles", TYP_StyleSheet_RefreshStyles, "System.Void", "", shared);
VO2ROD_CLASS_END()
