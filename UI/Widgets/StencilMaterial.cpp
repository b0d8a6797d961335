/*
 * Hands out copies of materials with a given stencil state and shares one copy between callers
 * that ask for the same combination. StencilMaterial_Add searches a static list, raises the count
 * of a matching entry or builds, configures and stores a new copy. StencilMaterial_Remove lowers
 * that count and destroys the copy when it reaches zero, so each successful Add needs one Remove.
 * The list is created by the class constructor and is reached through List(), which makes sure
 * that constructor has run.
 */
#include "UI/Widgets/StencilMaterial.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/UIComponentLookup.h"
#include "UI/Widgets/Misc.h"
#include "Runtime/Shaders/UIStencilPropertyNames.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_StencilMaterial_MatEntry MatEntry;

// Not saved, not shown and not editable.
constexpr int32_t kCopyHideFlags = 61;

// The base must have each of these, because StencilMaterial_Add writes them to the copy without a
// further check. The alpha clip property is not listed, so a shader may lack it.
const char* const kStencilProperties[] = {kUIStencilRefProperty,       kUIStencilOpProperty,
                                          kUIStencilCompProperty,      kUIStencilReadMaskProperty,
                                          kUIStencilWriteMaskProperty, kUIColorMaskProperty};

void StencilMaterial_cctor()
{
    VO2ROD_STATICS(VuruzEngine_UI_StencilMaterial)->m_List = List_New<MatEntry*>();
}

ManagedList<MatEntry*>* List()
{
    // Without this the first caller could read the static field before StencilMaterial_cctor has
    // filled it.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_StencilMaterial));
    return VO2ROD_STATICS(VuruzEngine_UI_StencilMaterial)->m_List;
}

MatEntry* EntryAt(int32_t i)
{
    return List_get_Item(List(), i);
}

VuruzEngine_Object* AsObject(VuruzEngine_Material* material)
{
    return reinterpret_cast<VuruzEngine_Object*>(material);
}

ScriptingObject* Message(const std::string& text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text.c_str()));
}

// All seven inputs have to agree for a copy to be shared. The base is compared by pointer, so two
// materials with equal content get separate copies. The alpha clip flag needs no comparison, as it
// follows from the operation and the write mask.
bool Matches(const MatEntry* e, VuruzEngine_Material* baseMat, int32_t id, int32_t op, int32_t cmp, int32_t colorMask,
             int32_t readMask, int32_t writeMask)
{
    return e->baseMat == baseMat && e->stencilId == id && e->operation == op && e->compareFunction == cmp &&
           e->readMask == readMask && e->writeMask == writeMask && e->colorMask == colorMask;
}

void SetInt(VuruzEngine_Material* material, const char* name, int32_t value)
{
    Material_SetInt(material, scripting_string_new(name), value);
}
} // namespace

VuruzEngine_Material* StencilMaterial_Add(VuruzEngine_Material* baseMat, int32_t stencilID, int32_t operation,
                                          int32_t compareFunction, int32_t colorWriteMask, int32_t readMask,
                                          int32_t writeMask)
{
    // Id 0 with colour mask 15 needs no copy, while id 0 with colour mask 0 still gets one because
    // its colour writing differs. No count is taken when the base is returned.
    if ((stencilID <= 0 && colorWriteMask == kUIColorWriteMaskAll) || UIComponentLookup_IsNull(baseMat))
        return baseMat;
    for (const char* property : kStencilProperties)
        if (!Material_HasProperty(baseMat, scripting_string_new(property)))
        {
            Debug_LogWarningWithContext(
                Message("Material " + scripting_string_to_utf8(EngineObject_get_name(AsObject(baseMat))) +
                        " doesn't have " + property + " property"),
                reinterpret_cast<ScriptingObject*>(baseMat));
            // The first lacking property ends the call, so one call logs at most one warning; a
            // repeated call logs it again.
            return baseMat;
        }
    ManagedList<MatEntry*>* list = List();
    for (int32_t i = 0; i < List_get_Count(list); ++i)
    {
        MatEntry* existing = EntryAt(i);
        if (Matches(existing, baseMat, stencilID, operation, compareFunction, colorWriteMask, readMask, writeMask))
        {
            // Three calls with the same arguments give one copy with a count of 3, which is
            // destroyed by the third StencilMaterial_Remove.
            ++existing->count;
            return existing->customMat;
        }
    }
    auto* entry = vo2rod_collections::NewObject<MatEntry>(VO2ROD_CLASS(VuruzEngine_UI_StencilMaterial_MatEntry));
    entry->count = 1;
    entry->baseMat = baseMat;
    auto* copy = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    // The copy is built from the base once; a later match returns it without taking over changes
    // made to the base since.
    Material_ctor(copy, baseMat);
    entry->customMat = copy;
    EngineObject_set_hideFlags(AsObject(copy), kCopyHideFlags);
    entry->stencilId = stencilID;
    entry->operation = operation;
    entry->compareFunction = compareFunction;
    entry->readMask = readMask;
    entry->writeMask = writeMask;
    entry->colorMask = colorWriteMask;
    // True only when the stencil buffer can be modified: replace with write mask 255 gives true,
    // while keep, or a write mask of 0, gives false. A pixel discarded by clipping leaves no mark
    // in the stencil buffer.
    entry->useAlphaClip = operation != kUIStencilOpKeep && writeMask > 0;
    // The name only helps to tell copies apart; the lookup does not use it. Id 1, replace, compare
    // always and full masks on a base called Base give "Stencil Id:1, Op:2, Comp:8, WriteMask:255,
    // ReadMask:255, ColorMask:15, AlphaClip:1 (Base)".
    const std::string name = "Stencil Id:" + std::to_string(stencilID) + ", Op:" + std::to_string(operation) +
                             ", Comp:" + std::to_string(compareFunction) + ", WriteMask:" + std::to_string(writeMask) +
                             ", ReadMask:" + std::to_string(readMask) + ", ColorMask:" + std::to_string(colorWriteMask) +
                             ", AlphaClip:" + (entry->useAlphaClip ? "1" : "0") + " (" +
                             scripting_string_to_utf8(EngineObject_get_name(AsObject(baseMat))) + ")";
    EngineObject_set_name(AsObject(copy), scripting_string_new(name.c_str()));
    SetInt(copy, kUIStencilRefProperty, stencilID);
    SetInt(copy, kUIStencilOpProperty, operation);
    SetInt(copy, kUIStencilCompProperty, compareFunction);
    SetInt(copy, kUIStencilReadMaskProperty, readMask);
    SetInt(copy, kUIStencilWriteMaskProperty, writeMask);
    SetInt(copy, kUIColorMaskProperty, colorWriteMask);
    if (Material_HasProperty(copy, scripting_string_new(kUIAlphaClipProperty)))
        SetInt(copy, kUIAlphaClipProperty, entry->useAlphaClip ? 1 : 0);
    // Set explicitly in both directions, because the copy may have taken over the keyword state of
    // the base.
    if (entry->useAlphaClip)
        Material_EnableKeyword(copy, scripting_string_new(kUIAlphaClipKeyword));
    else
        Material_DisableKeyword(copy, scripting_string_new(kUIAlphaClipKeyword));
    // Stored last, so an entry found by the lookup has its copy fully configured.
    List_Add(list, entry);
    return copy;
}

VuruzEngine_Material* StencilMaterial_Add(VuruzEngine_Material* baseMat, int32_t stencilID, int32_t operation,
                                          int32_t compareFunction, int32_t colorWriteMask)
{
    // 255 sets all eight bits of both masks. These calls share entries with calls that pass 255
    // for both explicitly.
    return StencilMaterial_Add(baseMat, stencilID, operation, compareFunction, colorWriteMask, 255, 255);
}

void StencilMaterial_Remove(VuruzEngine_Material* customMat)
{
    if (UIComponentLookup_IsNull(customMat))
        return;
    ManagedList<MatEntry*>* list = List();
    for (int32_t i = 0; i < List_get_Count(list); ++i)
    {
        MatEntry* entry = EntryAt(i);
        // The search goes by the copy, not by the base, because one base can have several entries
        // with different stencil states.
        if (entry->customMat != customMat)
            continue;
        if (--entry->count == 0)
        {
            Misc_DestroyImmediate(AsObject(entry->customMat));
            entry->baseMat = nullptr;
            // Removing inside the loop works because the method returns right after; going on
            // would skip the entry that moves into slot i.
            List_RemoveAt(list, i);
        }
        return;
    }
}

// Destroys the copies whatever their counts, so holders must not go on using them. A
// StencilMaterial_Remove for one of them afterwards finds no entry to lower.
void StencilMaterial_ClearAll()
{
    ManagedList<MatEntry*>* list = List();
    for (int32_t i = 0; i < List_get_Count(list); ++i)
    {
        MatEntry* entry = EntryAt(i);
        Misc_DestroyImmediate(AsObject(entry->customMat));
        entry->baseMat = nullptr;
    }
    // Emptied only after the loop, which still needs the entries to reach their copies.
    List_Clear(list);
}

ManagedList<VuruzEngine_UI_StencilMaterial_MatEntry*>* StencilMaterial_Entries()
{
    // This is the live list, not a snapshot: later calls to Add, Remove and ClearAll show up in
    // it.
    return List();
}

namespace
{
// The overloads under names of their own.
VuruzEngine_Material* AddWithFullMasks(VuruzEngine_Material* baseMat, int32_t id, int32_t op, int32_t cmp, int32_t colorMask)
{
    // The registration below takes a function by its bare name, which would be ambiguous for an
    // overloaded one.
    return StencilMaterial_Add(baseMat, id, op, cmp, colorMask);
}

VuruzEngine_Material* AddWithMasks(VuruzEngine_Material* baseMat, int32_t id, int32_t op, int32_t cmp, int32_t colorMask,
                                   int32_t readMask, int32_t writeMask)
{
    return StencilMaterial_Add(baseMat, id, op, cmp, colorMask, readMask, writeMask);
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_StencilMaterial_MatEntry, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "StencilMaterialEntry",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(baseMat, "VuruzEngine.Material", field);
    VO2ROD_FIELD(customMat, "VuruzEngine.Material", field);
    VO2ROD_FIELD(count, "System.Int32", field);
    VO2ROD_FIELD(stencilId, "System.Int32", field);
    VO2ROD_FIELD(operation, "System.Int32", field);
    VO2ROD_FIELD(compareFunction, "System.Int32", field);
    VO2ROD_FIELD(readMask, "System.Int32", field);
    VO2ROD_FIELD(writeMask, "System.Int32", field);
    VO2ROD_FIELD(useAlphaClip, "System.Boolean", field);
    VO2ROD_FIELD(colorMask, "System.Int32", field);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_StencilMaterial, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "StencilMaterial",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_UI_StencilMaterial_StaticFields, m_List,
                        "System.Collections.Generic.List`1<VuruzEngine.UI.StencilMaterialEntry>",
                        kFieldAttrPrivate | kFieldAttrStatic);
    // This is what the initialisation request in List() relies on to create the list.
    builder.ClassConstructor(&StencilMaterial_cctor);
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Add", AddWithFullMasks, "VuruzEngine.Material",
                  "VuruzEngine.Material,System.Int32,System.Int32,"
                  "System.Int32,System.Int32",
                  shared);
    // Both overloads are published as "Add" and differ only in their parameter lists, five against
    // seven, so each list must match its C++ function.
    VO2ROD_METHOD("Add", AddWithMasks, "VuruzEngine.Material",
                  "VuruzEngine.Material,System.Int32,System.Int32,"
                  "System.Int32,System.Int32,System.Int32,System.Int32",
                  shared);
    VO2ROD_METHOD("Remove", StencilMaterial_Remove, "System.Void", "VuruzEngine.Material", shared);
    VO2ROD_METHOD("ClearAll", StencilMaterial_ClearAll, "System.Void", "", shared);
VO2ROD_CLASS_END()
