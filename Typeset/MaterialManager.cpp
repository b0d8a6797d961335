/*
 * Caches material copies made for two purposes, so that texts with the same needs share one copy.
 * Stencil copies are found by base material and stencil id, and are destroyed as soon as their
 * last user releases them. Fallback copies are found by source material and atlas, and their
 * destruction is delayed: a release queues the record and sets a flag, and the next camera or
 * canvas render event empties the queue. All caches are static, and the class constructor creates
 * them and subscribes to both events.
 */
#include "Typeset/MaterialManager.h"
#include <algorithm>
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/GraphicModifiers.h"
#include "UI/Core/UIComponentLookup.h"
#include "UI/Widgets/MaskUtilities.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/TypesetPooledList.h"
#include "VuruzEngine/UIModule/Canvas.h"

namespace
{
typedef Typeset_TYP_MaterialManager_StencilMaterial StencilRecord;
typedef Typeset_TYP_MaterialManager_FallbackMaterial FallbackRecord;
typedef Typeset_TYP_MaterialManager_StaticFields Caches;

// Not saved, not shown and not editable.
constexpr int32_t kMadeHideFlags = 61;
// The engine's comparison functions.
constexpr int32_t kCompareLessEqual = 4;
constexpr int32_t kCompareAlways = 8;

// The atlas values that travel with a fallback atlas: gradient scale, two per-atlas values and the
// regular and bold weights, in the order they are copied.
const int32_t kAtlasFloats[] = {kTYPShaderID_GradientScale, kTYPShaderID_AtlasWidth, kTYPShaderID_AtlasHeight,
                                kTYPShaderID_WeightNormal, kTYPShaderID_WeightBold};

// The single way in to the caches for the functions here. Running class initialisation first
// guarantees that Cctor has created the collections, whichever method is called first; only Cctor
// itself reads the statics directly.
Caches* State()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_MaterialManager));
    return VO2ROD_STATICS(Typeset_TYP_MaterialManager);
}

int32_t Id(int32_t position)
{
    return TYP_ShaderUtilities_ID(position);
}

VuruzEngine_Object* AsObject(void* object)
{
    return reinterpret_cast<VuruzEngine_Object*>(object);
}

int32_t InstanceId(VuruzEngine_Material* material)
{
    return EngineObject_GetInstanceID(AsObject(material));
}

bool SameObject(VuruzEngine_Material* a, VuruzEngine_Material* b)
{
    return EngineObject_op_Equality(AsObject(a), AsObject(b));
}

bool IsNull(VuruzEngine_Material* material)
{
    return EngineObject_op_Equality(AsObject(material), nullptr);
}

void Destroy(VuruzEngine_Material* material)
{
    EngineObject_DestroyImmediate(AsObject(material));
}

ScriptingObject* Message(const std::string& text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text.c_str()));
}

std::string NameOf(VuruzEngine_Material* material)
{
    return scripting_string_to_utf8(EngineObject_get_name(AsObject(material)));
}

// Allocation and construction are separate steps: the object is unusable as a material until
// Material_ctor has initialised it from source. The caller owns the copy and either records it in
// a cache or destroys it.
VuruzEngine_Material* CopyOf(VuruzEngine_Material* source)
{
    auto* copy = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    Material_ctor(copy, source);
    return copy;
}

// Linear search that returns the first matching index, or -1. ReleaseStencilMaterial compares
// instance ids, while the other callers use the engine's object equality. The index is good only
// until the list next changes.
int32_t FindStencilRecord(VuruzEngine_Material* stencilMaterial, bool byInstanceId)
{
    ManagedList<StencilRecord*>* records = State()->m_StencilMaterials;
    for (int32_t i = 0; i < List_get_Count(records); ++i)
    {
        StencilRecord* record = List_get_Item(records, i);
        if (byInstanceId ? InstanceId(record->stencilMaterial) == InstanceId(stencilMaterial)
                         : SameObject(record->stencilMaterial, stencilMaterial))
            return i;
    }
    return -1;
}

void AppendStencilRecord(VuruzEngine_Material* baseMaterial, VuruzEngine_Material* stencilMaterial, int32_t stencilID)
{
    auto* record = vo2rod_collections::NewObject<StencilRecord>(VO2ROD_CLASS(Typeset_TYP_MaterialManager_StencilMaterial));
    record->baseMaterial = baseMaterial;
    record->stencilMaterial = stencilMaterial;
    // The request that creates the record counts as its first use, so one release is enough to
    // undo it.
    record->useCount = 1;
    record->stencilId = stencilID;
    List_Add(State()->m_StencilMaterials, record);
}

// Goes in two steps, from the copy's instance id to its key and from the key to the record,
// because callers hold only the copy. Both dictionaries must be changed together; if either entry
// is missing the material is treated as not cached and null is returned.
FallbackRecord* FindFallbackRecord(VuruzEngine_Material* fallbackMaterial)
{
    Caches* caches = State();
    int64_t key = 0;
    FallbackRecord* record = nullptr;
    if (Dictionary_TryGetValue(caches->m_FallbackMaterialLookup, InstanceId(fallbackMaterial), &key) &&
        Dictionary_TryGetValue(caches->m_FallbackMaterials, key, &record))
        return record;
    return nullptr;
}

// Both render events end here: destruction waits for them so that rebuilds inside one frame reuse.
void CleanUpWhenPending()
{
    Caches* caches = State();
    if (!caches->isFallbackListDirty)
        return;
    TYP_MaterialManager_CleanupFallbackMaterials();
    // Cleared only after the cleanup. When both events fire in one frame, the second finds the
    // flag down and does nothing unless a release came in between.
    caches->isFallbackListDirty = false;
}

void OnPreRender(VuruzEngine_Camera*)
{
    CleanUpWhenPending();
}

void OnWillRenderCanvases()
{
    CleanUpWhenPending();
}

// The name has to match a method registered on the manager's class at the end, which is why the
// two render handlers are registered there although they are private.
const ScriptingMethod* Handler(const char* name)
{
    return scripting_class_get_method_from_name(VO2ROD_CLASS(Typeset_TYP_MaterialManager), name, -1);
}

// Runs once, on the first initialisation of the class. The collections are created before the
// handlers are subscribed, so a render event can't meet a missing cache. The statics are fetched
// directly here, since State() would ask for the initialisation that is already under way.
void Cctor()
{
    Caches* caches = VO2ROD_STATICS(Typeset_TYP_MaterialManager);
    caches->m_StencilMaterials = List_New<StencilRecord*>();
    caches->m_FallbackMaterials = Dictionary_New<int64_t, FallbackRecord*>();
    caches->m_FallbackMaterialLookup = Dictionary_New<int32_t, int64_t>();
    caches->m_FallbackCleanupList = List_New<FallbackRecord*>();
    VuruzEngine_Camera_StaticFields* camera = VO2ROD_STATICS(VuruzEngine_Camera);
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Camera));
    // Combined with the delegate already in the field and not assigned over it, so that other
    // subscribers to the camera event keep their calls.
    camera->onPreRender = reinterpret_cast<VuruzEngine_Camera_CameraCallback*>(ManagedDelegate::Combine(
        reinterpret_cast<System_MulticastDelegate*>(camera->onPreRender),
        ManagedDelegate::Create(VO2ROD_CLASS(VuruzEngine_Camera_CameraCallback), nullptr, Handler("OnPreRender"))));
    Canvas_add_willRenderCanvases(reinterpret_cast<VuruzEngine_Canvas_WillRenderCanvases*>(ManagedDelegate::Create(
        VO2ROD_CLASS(VuruzEngine_Canvas_WillRenderCanvases), nullptr, Handler("OnWillRenderCanvases"))));
}
} // namespace

// Returns a shared copy of baseMaterial that tests against stencilID, and counts one use for each
// call that finds or makes it. Each such call needs its own ReleaseStencilMaterial: two calls with
// the same material and id give the same copy with a use count of 2, and the second release
// destroys it. A different id on the same base makes a separate copy.
VuruzEngine_Material* TYP_MaterialManager_GetStencilMaterial(VuruzEngine_Material* baseMaterial, int32_t stencilID)
{
    TYP_ShaderUtilities_InitPropertyIDs();
    if (!Material_HasProperty(baseMaterial, Id(kTYPShaderID_StencilID)))
    {
        Debug_LogWarning(Message("The shader of " + NameOf(baseMaterial) +
                                 " has no stencil reference; the text is drawn unmasked."));
        // The caller gets its own material back and no record is added, so there is no use to
        // count for it here.
        return baseMaterial;
    }
    ManagedList<StencilRecord*>* records = State()->m_StencilMaterials;
    const int32_t baseId = InstanceId(baseMaterial);
    for (int32_t i = 0; i < List_get_Count(records); ++i)
    {
        StencilRecord* record = List_get_Item(records, i);
        // Both parts must match, because the stencil id is written into the copy and one base can
        // serve several mask depths.
        if (InstanceId(record->baseMaterial) == baseId && record->stencilId == stencilID)
        {
            ++record->useCount;
            return record->stencilMaterial;
        }
    }
    VuruzEngine_Material* copy = CopyOf(baseMaterial);
    EngineObject_set_hideFlags(AsObject(copy), kMadeHideFlags);
    Material_set_shaderKeywords(copy, Material_get_shaderKeywords(baseMaterial));
    Material_SetFloat(copy, Id(kTYPShaderID_StencilID), static_cast<float>(stencilID));
    Material_SetFloat(copy, Id(kTYPShaderID_StencilComp), static_cast<float>(kCompareLessEqual));
    AppendStencilRecord(baseMaterial, copy, stencilID);
    return copy;
}

// Gives back one use. With a count above 1 only the number drops; at 1 the copy is destroyed and
// its record removed at once, without the delay used for fallback copies. A material that isn't in
// the cache is ignored, so it is left undestroyed.
void TYP_MaterialManager_ReleaseStencilMaterial(VuruzEngine_Material* stencilMaterial)
{
    const int32_t index = FindStencilRecord(stencilMaterial, true);
    if (index < 0)
        return;
    ManagedList<StencilRecord*>* records = State()->m_StencilMaterials;
    StencilRecord* record = List_get_Item(records, index);
    if (record->useCount > 1)
    {
        --record->useCount;
        return;
    }
    Destroy(record->stencilMaterial);
    List_RemoveAt(records, index);
}

// Leads from a stencil copy back to the material it was made from, or to null when the copy has no
// record.
VuruzEngine_Material* TYP_MaterialManager_GetBaseMaterial(VuruzEngine_Material* stencilMaterial)
{
    const int32_t index = FindStencilRecord(stencilMaterial, false);
    return index < 0 ? nullptr : List_get_Item(State()->m_StencilMaterials, index)->baseMaterial;
}

// Changes the given material itself and returns it; no copy is made and no cache entry is touched,
// so everything drawn with that material is affected. An id of 0 means no mask and sets the
// comparison to always pass, while another id sets less or equal.
VuruzEngine_Material* TYP_MaterialManager_SetStencilProperties(VuruzEngine_Material* material, int32_t stencilID)
{
    Material_SetFloat(material, Id(kTYPShaderID_StencilID), static_cast<float>(stencilID));
    Material_SetFloat(material, Id(kTYPShaderID_StencilComp),
                      static_cast<float>(stencilID != 0 ? kCompareLessEqual : kCompareAlways));
    return material;
}

// Puts a stencil material made elsewhere under the cache's use counting. If it is already
// recorded, only the count rises: the base and id given first stay in force and the new arguments
// are not compared with them. Once registered, the last release destroys the material like any
// copy made here.
void TYP_MaterialManager_RegisterStencilMaterial(VuruzEngine_Material* baseMaterial, VuruzEngine_Material* stencilMaterial,
                                                 int32_t stencilID)
{
    const int32_t index = FindStencilRecord(stencilMaterial, false);
    ManagedList<StencilRecord*>* records = State()->m_StencilMaterials;
    if (index >= 0)
    {
        ++List_get_Item(records, index)->useCount;
        return;
    }
    AppendStencilRecord(baseMaterial, stencilMaterial, stencilID);
}

// Drops the record whatever its use count and leaves the material alive. From then on later
// releases no longer find it, so whoever removes it takes over destroying it.
void TYP_MaterialManager_RemoveStencilMaterial(VuruzEngine_Material* stencilMaterial)
{
    const int32_t index = FindStencilRecord(stencilMaterial, false);
    if (index >= 0)
        List_RemoveAt(State()->m_StencilMaterials, index);
}

// Releases one use by base material when the caller doesn't hold the copy. The stencil id plays no
// part: if a base has copies for ids 1 and 3, the one earlier in the list is released.
void TYP_MaterialManager_ReleaseBaseMaterial(VuruzEngine_Material* baseMaterial)
{
    ManagedList<StencilRecord*>* records = State()->m_StencilMaterials;
    int32_t index = -1;
    for (int32_t i = 0; i < List_get_Count(records) && index < 0; ++i)
        if (SameObject(List_get_Item(records, i)->baseMaterial, baseMaterial))
            index = i;
    if (index < 0)
    {
        Debug_Log(Message("No stencil material made from " + NameOf(baseMaterial) + " is cached."));
        return;
    }
    StencilRecord* record = List_get_Item(records, index);
    if (record->useCount > 1)
    {
        --record->useCount;
        Debug_Log(Message("Stencil material " + NameOf(record->stencilMaterial) + " is now used by " +
                          std::to_string(record->useCount) + "."));
        return;
    }
    // Logged before the destruction because the message reads the name and instance id from the
    // material itself.
    Debug_Log(Message("Stencil material " + NameOf(record->stencilMaterial) + " (" +
                      std::to_string(InstanceId(record->stencilMaterial)) + ") is destroyed."));
    Destroy(record->stencilMaterial);
    List_RemoveAt(records, index);
}

// Destroys every recorded stencil copy regardless of its use count, so texts still showing one
// must ask for a new one afterwards.
void TYP_MaterialManager_ClearStencilMaterials()
{
    ManagedList<StencilRecord*>* records = State()->m_StencilMaterials;
    if (List_get_Count(records) == 0)
    {
        Debug_Log(Message("There are no stencil materials to clear."));
        return;
    }
    for (int32_t i = 0; i < List_get_Count(records); ++i)
        Destroy(List_get_Item(records, i)->stencilMaterial);
    List_Clear(records);
}

int32_t TYP_MaterialManager_GetStencilId(VuruzEngine_GameObject* gameObject)
{
    // The managed UI's masks count the same levels for their own stencil bits.
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(gameObject));
    const int32_t depth =
        MaskUtilities_GetStencilDepth(transform, TYP_MaterialManager_FindStencilRoot(transform));
    // One bit is set for each mask level: depth 0 gives 0, depth 1 gives 1 and depth 3 gives 7.
    // From depth 8 on the result stays at 255, all bits of an 8-bit stencil value.
    return depth >= 8 ? 255 : (1 << depth) - 1;
}

VuruzEngine_Transform* TYP_MaterialManager_FindStencilRoot(VuruzEngine_Transform* transform)
{
    return MaskUtilities_FindRootSortOverrideCanvas(transform);
}

// Runs the base material through each modifier found on the graphic's object, in list order, each
// one receiving the result of the one before. Without modifiers the base comes back unchanged, and
// a null base gives null before a list is borrowed.
VuruzEngine_Material* TYP_MaterialManager_GetMaterialForRendering(VuruzEngine_UI_MaskableGraphic* graphic,
                                                                  VuruzEngine_Material* baseMaterial)
{
    if (IsNull(baseMaterial))
        return nullptr;
    ManagedList<ScriptingObject*>* modifiers = TypesetPooledList::Get();
    UIComponentLookup_OnSameObject(reinterpret_cast<VuruzEngine_Component*>(graphic),
                                   VO2ROD_CLASS(VuruzEngine_UI_IMaterialModifier), modifiers);
    VuruzEngine_Material* current = baseMaterial;
    for (int32_t i = 0; i < List_get_Count(modifiers); ++i)
        current = IMaterialModifier_GetModifiedMaterial(List_get_Item(modifiers, i), current);
    // The list is borrowed from a pool and goes back only after the loop has finished reading it.
    TypesetPooledList::Release(modifiers);
    return current;
}

// Gives a material for glyphs that come from another atlas while keeping the look of the source
// text. The result is shared by source material and atlas texture, so two targets with the same
// atlas get the same copy. Its values are taken when the copy is made; a later call that finds it
// returns it without refreshing them. The call itself takes no reference.
VuruzEngine_Material* TYP_MaterialManager_GetFallbackMaterial(VuruzEngine_Material* sourceMaterial,
                                                              VuruzEngine_Material* targetMaterial)
{
    TYP_ShaderUtilities_InitPropertyIDs();
    Caches* caches = State();
    VuruzEngine_Texture* atlas = Material_GetTexture(targetMaterial, Id(kTYPShaderID_MainTex));
    const int32_t sourceId = InstanceId(sourceMaterial);
    // Source id in the upper 32 bits, atlas id in the lower: ids 5 and 7 give 5 * 4294967296 + 7 =
    // 21474836487. The casts through uint32_t matter for negative ids: an atlas id of -2 would
    // otherwise be widened with ones and overwrite the source's half.
    const int64_t key = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(sourceId)) << 32) |
                                             static_cast<uint32_t>(EngineObject_GetInstanceID(AsObject(atlas))));
    FallbackRecord* found = nullptr;
    if (Dictionary_TryGetValue(caches->m_FallbackMaterials, key, &found))
        return found->fallbackMaterial;
    VuruzEngine_Material* copy = nullptr;
    const int32_t gradientScale = Id(kTYPShaderID_GradientScale);
    // Only when both shaders have a gradient scale can the source's look be put on the other
    // atlas. The copy then starts from the source and takes the texture and the atlas values from
    // the target, as these must agree with the glyph images. Otherwise the target is copied as it
    // is.
    if (Material_HasProperty(sourceMaterial, gradientScale) && Material_HasProperty(targetMaterial, gradientScale))
    {
        copy = CopyOf(sourceMaterial);
        EngineObject_set_hideFlags(AsObject(copy), kMadeHideFlags);
        Material_SetTexture(copy, Id(kTYPShaderID_MainTex), atlas);
        for (int32_t position : kAtlasFloats)
            Material_SetFloat(copy, Id(position), Material_GetFloat(targetMaterial, Id(position)));
    }
    else
        copy = CopyOf(targetMaterial);
    auto* record =
        vo2rod_collections::NewObject<FallbackRecord>(VO2ROD_CLASS(Typeset_TYP_MaterialManager_FallbackMaterial));
    record->sourceMaterialId = sourceId;
    record->sourceMaterial = sourceMaterial;
    record->fallbackKey = key;
    record->fallbackMaterial = copy;
    // Starts at 0, unlike a stencil record: users add themselves through
    // AddFallbackMaterialReference. A copy that never gets a reference isn't queued by this call
    // and stays cached.
    record->useCount = 0;
    Dictionary_Add(caches->m_FallbackMaterials, key, record);
    Dictionary_Add(caches->m_FallbackMaterialLookup, InstanceId(copy), key);
    return copy;
}

void TYP_MaterialManager_AddFallbackMaterialReference(VuruzEngine_Material* fallbackMaterial)
{
    if (fallbackMaterial == nullptr)
        return;
    // A material without a record is passed over, so callers can hand in ordinary materials too.
    if (FallbackRecord* record = FindFallbackRecord(fallbackMaterial))
        ++record->useCount;
}

// Lowers the count and queues the record once it falls below 1, but destroys nothing and leaves
// the dirty flag alone. Until the queue is processed the copy stays in both dictionaries, so
// GetFallbackMaterial can still hand it out.
void TYP_MaterialManager_RemoveFallbackMaterialReference(VuruzEngine_Material* fallbackMaterial)
{
    if (fallbackMaterial == nullptr)
        return;
    FallbackRecord* record = FindFallbackRecord(fallbackMaterial);
    if (record != nullptr && --record->useCount < 1)
        List_Add(State()->m_FallbackCleanupList, record);
}

// Removes a reference and also raises the flag that makes the next render event process the queue.
// The flag goes up even if the count is still above 0 or the material is unknown; the cleanup then
// finds an empty queue and returns.
void TYP_MaterialManager_ReleaseFallbackMaterial(VuruzEngine_Material* fallbackMaterial)
{
    if (fallbackMaterial == nullptr)
        return;
    TYP_MaterialManager_RemoveFallbackMaterialReference(fallbackMaterial);
    State()->isFallbackListDirty = true;
}

// Works through the queue of records whose count fell below 1. The count is tested again here
// because the text may have been rebuilt in the meantime: a record that dropped to 0 and was taken
// again has count 1 and is skipped.
void TYP_MaterialManager_CleanupFallbackMaterials()
{
    Caches* caches = State();
    ManagedList<FallbackRecord*>* queue = caches->m_FallbackCleanupList;
    if (List_get_Count(queue) == 0)
        return;
    for (int32_t i = 0; i < List_get_Count(queue); ++i)
    {
        FallbackRecord* record = List_get_Item(queue, i);
        // Taken again since it was queued: it stays cached.
        if (record->useCount >= 1)
            continue;
        Dictionary_Remove(caches->m_FallbackMaterials, record->fallbackKey);
        // The instance id is read from the copy, so the lookup entry goes before the material is
        // destroyed. Removing both entries makes the next request for this source and atlas build
        // a new copy.
        Dictionary_Remove(caches->m_FallbackMaterialLookup, InstanceId(record->fallbackMaterial));
        Destroy(record->fallbackMaterial);
    }
    // Skipped records leave the queue too; they return to it when their count falls below 1 again.
    List_Clear(queue);
}

// Transfers the look of source to destination while destination keeps its own atlas. If either
// shader has no gradient scale nothing is changed at all.
void TYP_MaterialManager_CopyMaterialPresetProperties(VuruzEngine_Material* source, VuruzEngine_Material* destination)
{
    const int32_t gradientScale = Id(kTYPShaderID_GradientScale);
    if (!Material_HasProperty(source, gradientScale) || !Material_HasProperty(destination, gradientScale))
        return;
    // The texture and atlas values have to be saved first, because copying the properties
    // overwrites them. Restoring them afterwards keeps the glyph images and the scales and weights
    // that belong to them together.
    VuruzEngine_Texture* atlas = Material_GetTexture(destination, Id(kTYPShaderID_MainTex));
    float kept[std::size(kAtlasFloats)];
    for (size_t i = 0; i < std::size(kAtlasFloats); ++i)
        kept[i] = Material_GetFloat(destination, Id(kAtlasFloats[i]));
    Material_CopyPropertiesFromMaterial(destination, source);
    Material_set_shaderKeywords(destination, Material_get_shaderKeywords(source));
    Material_SetTexture(destination, Id(kTYPShaderID_MainTex), atlas);
    for (size_t i = 0; i < std::size(kAtlasFloats); ++i)
        Material_SetFloat(destination, Id(kAtlasFloats[i]), kept[i]);
}

// Destroys the materials of both caches whatever their use counts, then empties the collections.
// The collections themselves and the two event subscriptions remain, since the class constructor
// won't run a second time to restore them.
void TYP_MaterialManager_ResetForTests()
{
    Caches* caches = State();
    for (int32_t i = 0; i < List_get_Count(caches->m_StencilMaterials); ++i)
        Destroy(List_get_Item(caches->m_StencilMaterials, i)->stencilMaterial);
    List_Clear(caches->m_StencilMaterials);
    // The materials are reached through the records, so the walk over the dictionary comes before
    // it is cleared.
    DictionaryEnumerator<int64_t, FallbackRecord*> entries = Dictionary_GetEnumerator(caches->m_FallbackMaterials);
    while (DictionaryEnumerator_MoveNext(&entries))
        Destroy(entries.currentValue->fallbackMaterial);
    Dictionary_Clear(caches->m_FallbackMaterials);
    Dictionary_Clear(caches->m_FallbackMaterialLookup);
    List_Clear(caches->m_FallbackCleanupList);
    caches->isFallbackListDirty = false;
}

// The record types are registered as nested classes with an empty namespace; their place comes
// from the declaring type. The manager's field types refer to them with a slash, as in
// TYP_MaterialManager/StencilMaterial.
VO2ROD_CLASS_BEGIN(Typeset_TYP_MaterialManager_StencilMaterial, VUZ_TYPESET_IMAGE, "", "StencilMaterial",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_MaterialManager));
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(baseMaterial, "VuruzEngine.Material", field);
    VO2ROD_FIELD(stencilMaterial, "VuruzEngine.Material", field);
    VO2ROD_FIELD(useCount, "System.Int32", field);
    VO2ROD_FIELD(stencilId, "System.Int32", field);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Typeset_TYP_MaterialManager_FallbackMaterial, VUZ_TYPESET_IMAGE, "", "FallbackMaterial",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_MaterialManager));
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(sourceMaterialId, "System.Int32", field);
    VO2ROD_FIELD(sourceMaterial, "VuruzEngine.Material", field);
    VO2ROD_FIELD(fallbackKey, "System.Int64", field);
    VO2ROD_FIELD(fallbackMaterial, "VuruzEngine.Material", field);
    VO2ROD_FIELD(useCount, "System.Int32", field);
VO2ROD_CLASS_END()

#define VUZ_STENCIL_RECORD "Typeset.TYP_MaterialManager/StencilMaterial"
#define VUZ_FALLBACK_RECORD "Typeset.TYP_MaterialManager/FallbackMaterial"

VO2ROD_CLASS_BEGIN(Typeset_TYP_MaterialManager, VUZ_TYPESET_IMAGE, "Typeset", "TYP_MaterialManager",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t field = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Caches, m_StencilMaterials, "System.Collections.Generic.List`1<" VUZ_STENCIL_RECORD ">", field);
    VO2ROD_STATIC_FIELD(Caches, m_FallbackMaterials,
                        "System.Collections.Generic.Dictionary`2<System.Int64," VUZ_FALLBACK_RECORD ">", field);
    VO2ROD_STATIC_FIELD(Caches, m_FallbackMaterialLookup,
                        "System.Collections.Generic.Dictionary`2<System.Int32,System.Int64>", field);
    VO2ROD_STATIC_FIELD(Caches, m_FallbackCleanupList, "System.Collections.Generic.List`1<" VUZ_FALLBACK_RECORD ">",
                        field);
    VO2ROD_STATIC_FIELD(Caches, isFallbackListDirty, "System.Boolean", field);
    // Ties Cctor to class initialisation, on which State() depends for finished collections.
    builder.ClassConstructor(&Cctor);
    const uint32_t method = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("GetStencilMaterial", TYP_MaterialManager_GetStencilMaterial, "VuruzEngine.Material",
                  "VuruzEngine.Material,System.Int32", method);
    VO2ROD_METHOD("ReleaseStencilMaterial", TYP_MaterialManager_ReleaseStencilMaterial, "System.Void",
                  "VuruzEngine.Material", method);
    VO2ROD_METHOD("GetBaseMaterial", TYP_MaterialManager_GetBaseMaterial, "VuruzEngine.Material", "VuruzEngine.Material",
                  method);
    VO2ROD_METHOD("SetStencilProperties", TYP_MaterialManager_SetStencilProperties, "VuruzEngine.Material",
                  "VuruzEngine.Material,System.Int32", method);
    VO2ROD_METHOD("RegisterStencilMaterial", TYP_MaterialManager_RegisterStencilMaterial, "System.Void",
                  "VuruzEngine.Material,VuruzEngine.Material,System.Int32", method);
    VO2ROD_METHOD("RemoveStencilMaterial", TYP_MaterialManager_RemoveStencilMaterial, "System.Void",
                  "VuruzEngine.Material", method);
    VO2ROD_METHOD("ReleaseBaseMaterial", TYP_MaterialManager_ReleaseBaseMaterial, "System.Void", "VuruzEngine.Material",
                  method);
    VO2ROD_METHOD("ClearStencilMaterials", TYP_MaterialManager_ClearStencilMaterials, "System.Void", "", method);
    VO2ROD_METHOD("GetStencilID", TYP_MaterialManager_GetStencilId, "System.Int32", "VuruzEngine.GameObject", method);
    VO2ROD_METHOD("FindStencilRoot", TYP_MaterialManager_FindStencilRoot, "VuruzEngine.Transform",
                  "VuruzEngine.Transform", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("GetMaterialForRendering", TYP_MaterialManager_GetMaterialForRendering, "VuruzEngine.Material",
                  "VuruzEngine.UI.MaskableGraphic,VuruzEngine.Material", method);
    VO2ROD_METHOD("GetFallbackMaterial", TYP_MaterialManager_GetFallbackMaterial, "VuruzEngine.Material",
                  "VuruzEngine.Material,VuruzEngine.Material", method);
    VO2ROD_METHOD("AddFallbackMaterialReference", TYP_MaterialManager_AddFallbackMaterialReference, "System.Void",
                  "VuruzEngine.Material", method);
    VO2ROD_METHOD("RemoveFallbackMaterialReference", TYP_MaterialManager_RemoveFallbackMaterialReference, "System.Void",
                  "VuruzEngine.Material", method);
    VO2ROD_METHOD("ReleaseFallbackMaterial", TYP_MaterialManager_ReleaseFallbackMaterial, "System.Void",
                  "VuruzEngine.Material", method);
    VO2ROD_METHOD("CleanupFallbackMaterials", TYP_MaterialManager_CleanupFallbackMaterials, "System.Void", "", method);
    VO2ROD_METHOD("CopyMaterialPresetProperties", TYP_MaterialManager_CopyMaterialPresetProperties, "System.Void",
                  "VuruzEngine.Material,VuruzEngine.Material", method);
    const uint32_t handler = kMethodAttrPrivate | kMethodAttrStatic;
    // These two names are the ones Handler looks up in Cctor, so a rename has to be made in both
    // places.
    VO2ROD_METHOD("OnPreRender", OnPreRender, "System.Void", "VuruzEngine.Camera", handler);
    VO2ROD_METHOD("OnWillRenderCanvases", OnWillRenderCanvases, "System.Void", "", handler);
VO2ROD_CLASS_END()
#undef VUZ_FALLBACK_RECORD
#undef VUZ_STENCIL_RECORD
