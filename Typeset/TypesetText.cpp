/*
 * Runs a text component that draws through a mesh renderer, and registers its fields and methods
 * with the scripting runtime. Changes raise flags and register the component with the update
 * manager; the rebuild that follows passes through Typeset_Rebuild and Typeset_OnPreRenderObject
 * into the virtual GenerateTextMesh. Output is split into slots shared by the material, mesh and
 * padding code: slot 0 is the component's own mesh and material, slots from 1 are sub-mesh
 * children. Awake has to get as far as setting m_isAwake, since enabling, disabling and
 * regenerating return at once without it. Layout measuring needs the horizontal pass before the
 * vertical one, because the second uses state stored by the first.
 */
#include "Typeset/TypesetText.h"
#include "Typeset/ObjectChecks.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/FontAsset.h"
#include "Typeset/FontGlyph.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/Settings.h"
#include "Typeset/StyleSheet.h"
#include "Typeset/SubMesh.h"
#include "Typeset/TextComponentCommon.h"
#include "Typeset/TextComponentShared.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextInputParsing.h"
#include "Typeset/TextLayout.h"
#include "Typeset/TextMeasurement.h"
#include "Typeset/TypesetImage.h"
#include "Typeset/UpdateManager.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/MeshFilter.h"
#include "VuruzEngine/CoreModule/MeshRenderer.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

namespace
{
using namespace typeset_objects;

typedef Typeset_Typeset World;
typedef Typeset_TYP_Text Text;
typedef TYP_TextComponentCommon<World> Common;

// Goes on meshes this code creates for itself, while the value 2 below goes on the components that
// sit beside the text on its game object.
constexpr int32_t kMadeHideFlags = 61;
constexpr int32_t kHiddenInInspector = 2;
// Both the starting length of the sub-mesh array and the number its growth doubles from. Slot 0 is
// set aside for the text itself, so 8 slots hold up to 7 children.
constexpr int32_t kSubMeshSlots = 8;
// The two values written to m_renderMode. GetTextInfo switches to nothing around one generation
// and then back to all; the layout passes put it back to all when they finish.
constexpr int32_t kRenderAll = 255;
constexpr int32_t kRenderNothing = 0;
constexpr int32_t kStagePreLayout = 0;
constexpr int32_t kStagePreRender = 3;
// Takes the place of the real margins while a preferred size is measured, so the container does
// not limit the result. ComputeMarginSize has to run afterwards to bring the real margins back.
constexpr float kUnboundedMargin = 32767.0f;
// The depth test value for ordinary text; overlay text gets 0 in Typeset_SetShaderDepth.
constexpr float kDepthTestOn = 4.0f;
const char kNoFontPrefix[] = "Please assign a font asset to this ";
const char kNoFontSuffix[] = " game object.";
const char kSubMeshDestroyed[] = "Destroying sub-mesh object ";

VuruzEngine_Component* AsComponent(World* self)
{
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

VuruzEngine_GameObject* GameObjectOf(World* self)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(AsComponent(self)));
}

ScriptingObject* AddTo(World* self, ScriptingClass* klass)
{
    return reinterpret_cast<ScriptingObject*>(GameObject_AddComponent(GameObjectOf(self), TypeOf(klass)));
}

// Four steps up the embedded base structs. Awake stops one step earlier to reach the Graphic part,
// so a change to the inheritance chain must be matched in both places.
VuruzEngine_EventSystems_UIBehaviour* AsBehaviour(World* self)
{
    return &self->base.base.base.base;
}

// Looked up through the object's class, so an override in a derived class decides the answer.
bool IsActive(World* self)
{
    return UI_VIRTUAL(bool (*)(World*), self, VO2ROD_CLASS(VuruzEngine_EventSystems_UIBehaviour), "IsActive", 0)(self);
}

bool IsDestroyed(World* self)
{
    return UIBehaviour_IsDestroyed(AsBehaviour(self));
}

// Searches when the cached pointer counts as null and keeps what it finds. The result can still be
// null, which is why LateUpdate tests it before use.
VuruzEngine_RectTransform* RectTransformOf(World* self)
{
    if (IsNull(self->m_rectTransform))
        self->m_rectTransform = reinterpret_cast<VuruzEngine_RectTransform*>(
            FindOn(self, VO2ROD_CLASS(VuruzEngine_RectTransform)));
    return self->m_rectTransform;
}

// A virtual call: the generator that runs is the one belonging to the object's actual class.
// Callers must have the margins, character buffer and render mode in place first, as no arguments
// are passed.
void GenerateTextMesh(World* self)
{
    UI_VIRTUAL(void (*)(World*), self, VO2ROD_CLASS(Typeset_TYP_Text), "GenerateTextMesh", 0)(self);
}

void ParseInput(World* self)
{
    TYP_Text_ParseInputText(&self->base);
}

ScriptingString* NewString(const char* text)
{
    return scripting_string_new(text);
}

void Warn(World* self, ScriptingString* message)
{
    Debug_LogWarningWithContext(reinterpret_cast<ScriptingObject*>(message), reinterpret_cast<ScriptingObject*>(self));
}

// A null array counts as zero slots, so loops that start at 1 do nothing and Typeset_SubMeshAt
// returns null for any index.
int32_t SlotCount(World* self)
{
    return self->m_subMeshObjects != nullptr ? Len(self->m_subMeshObjects) : 0;
}

// Points straight into the managed array. Fetch it again after ArrayResize, which is given the
// address of the field and can replace the array. Index it below SlotCount.
Typeset_TYP_SubMesh** Slots(World* self)
{
    return vo2rod_collections::Elements<Typeset_TYP_SubMesh*>(self->m_subMeshObjects);
}

int32_t MaterialCount(World* self)
{
    return TYP_Text_MaterialCount(&self->base);
}

Typeset_TYP_MeshInfo* MeshInfoAt(World* self, int32_t i)
{
    return TYP_Text_MeshInfoAt(&self->base, i);
}

// Reads m_mesh as it is and does not create one, unlike Typeset_get_mesh, so null is a normal
// answer for slot 0 as well as for an empty child slot. The vertex upload loops skip such slots.
VuruzEngine_Mesh* MeshOfSlot(World* self, int32_t i)
{
    if (i == 0)
        return self->base.m_mesh;
    Typeset_TYP_SubMesh* child = Typeset_SubMeshAt(self, i);
    return child != nullptr ? TYP_SubMesh_get_mesh(child) : nullptr;
}

// Uses the m_renderer field directly. LoadFontAsset calls Typeset_get_renderer beforehand, which
// fills that field.
void ShadowsOff(World* self)
{
    Renderer_set_receiveShadows(self->m_renderer, false);
    Renderer_set_shadowCastingMode(self->m_renderer, 0);
}

// Children of a copied or loaded text: slots from 1 in the order found, the array grown for all.
void CollectSubMeshes(World* self)
{
    ScriptingArray* found = GameObject_GetComponentsInternal(GameObjectOf(self), TypeOf(VO2ROD_CLASS(Typeset_TYP_SubMesh)),
                                                             true, true, false, false, nullptr);
    const int32_t count = found != nullptr ? Len(found) : 0;
    // One more slot than children is needed because slot 0 is kept free. From an array of 8, 7
    // children need 8 slots and nothing changes; 8 children need 9, so size goes from 8 to 16.
    if (count + 1 > SlotCount(self))
    {
        int32_t size = kSubMeshSlots;
        while (size < count + 1)
            size *= 2;
        ArrayResize(&self->m_subMeshObjects, VO2ROD_CLASS(Typeset_TYP_SubMesh), size);
    }
    // Filling from 1 without gaps matters: the loops over children elsewhere stop at the first
    // empty slot, so a child placed after a gap would not be reached.
    for (int32_t i = 0; i < count; ++i)
        Slots(self)[i + 1] = vo2rod_collections::Elements<Typeset_TYP_SubMesh*>(found)[i];
}

// The base constructor goes first because the lines after it write to fields of an object it must
// already have set up. The array exists from here on, before Awake looks for children.
void Ctor(World* self)
{
    TYP_Text_ctor(&self->base);
    self->m_subMeshObjects = vo2rod_collections::NewArray<Typeset_TYP_SubMesh*>(kSubMeshSlots);
    Common::InitFields(self);
}

// Margins are recomputed before anything is marked dirty, so the regeneration that follows lays
// the text out against the new rectangle.
void OnRectTransformDimensionsChange(World* self)
{
    Typeset_ComputeMarginSize(self);
    Typeset_SetVerticesDirty(self);
    Typeset_SetLayoutDirty(self);
}

void OnTransformParentChanged(World* self)
{
    Typeset_SetVerticesDirty(self);
    Typeset_SetLayoutDirty(self);
}

// Animation writes fields without going through their setters, so the flags those setters would
// raise are raised here. m_havePropertiesChanged gets the next OnPreRenderObject past its early
// return, and the mask flag makes it run UpdateMask first.
void OnDidApplyAnimationProperties(World* self)
{
    self->base.m_havePropertiesChanged = true;
    self->m_isMaskUpdateRequired = true;
    Typeset_SetVerticesDirty(self);
}

// Works on the mesh passed in and on nothing else; the component and the index are not used.
void UpdateGeometry(World*, VuruzEngine_Mesh* mesh, int32_t)
{
    Mesh_RecalculateBounds(mesh);
}

void UpdateFontAsset(World* self)
{
    Typeset_LoadFontAsset(self);
}

ScriptingObject* NoContainer(World*)
{
    return nullptr;
}

// Turning this on registers the component for a layout rebuild, whose pre-layout stage resizes the
// rectangle in Typeset_Rebuild. Turning it off leaves the rectangle at its last size. Setting the
// present value again does nothing, which avoids a second registration.
void SetAutoSizeTextContainer(World* self, bool value)
{
    if (self->base.m_autoSizeTextContainer == value)
        return;
    self->base.m_autoSizeTextContainer = value;
    if (value)
    {
        TYP_UpdateManager_RegisterTextElementForLayoutRebuild(&self->base);
        Typeset_SetLayoutDirty(self);
    }
}

bool GetAutoSizeTextContainer(World* self)
{
    return self->base.m_autoSizeTextContainer;
}

int32_t GetMaskType(World* self)
{
    return self->m_maskType;
}

// The value is stored whatever it is, but Typeset_SetMask acts on 0, 1 and 2 alone; with 5, for
// instance, the field changes and the keywords stay as they were.
void SetMaskType(World* self, int32_t value)
{
    self->m_maskType = value;
    Typeset_SetMask(self, value);
}

// Writes to the shared material, so other text drawn with the same material gets the same clip
// rectangle.
void SetMaskCoordinates(World* self, VuruzEngine_Vector4 coords)
{
    Material_SetVector(self->base.m_fontSharedMaterial, TYP_ShaderUtilities_ID(kTYPShaderID_ClipRect), coords);
}

void SetMaskCoordinatesSoft(World* self, VuruzEngine_Vector4 coords, float softX, float softY)
{
    SetMaskCoordinates(self, coords);
    Material_SetFloat(self->base.m_fontSharedMaterial, TYP_ShaderUtilities_ID(kTYPShaderID_MaskSoftnessX), softX);
    Material_SetFloat(self->base.m_fontSharedMaterial, TYP_ShaderUtilities_ID(kTYPShaderID_MaskSoftnessY), softY);
}

// The colour goes to the material taken from the renderer. That material becomes m_fontMaterial
// when none is held yet; one already held is kept. The shared pointer then follows m_fontMaterial,
// so later reads of the shared material see the component's own one.
void SetColorProperty(World* self, int32_t position, VuruzEngine_Color32 color)
{
    VuruzEngine_Material* material = Renderer_get_material(self->m_renderer);
    TYP_Text_SetColorProperty(material, position, color);
    if (self->base.m_fontMaterial == nullptr)
        self->base.m_fontMaterial = material;
    self->base.m_fontSharedMaterial = self->base.m_fontMaterial;
}

void SetFaceColor(World* self, VuruzEngine_Color32 color)
{
    SetColorProperty(self, kTYPShaderID_FaceColor, color);
}

void SetOutlineColor(World* self, VuruzEngine_Color32 color)
{
    SetColorProperty(self, kTYPShaderID_OutlineColor, color);
}

void SetOutlineThickness(World* self, float thickness)
{
    // Keeps the width within 0 to 1: 1.4 becomes 1 and -0.2 becomes 0. A NaN ends up as 0, because
    // fmax returns its other argument.
    thickness = std::fmin(std::fmax(thickness, 0.0f), 1.0f);
    VuruzEngine_Material* material = Renderer_get_material(self->m_renderer);
    Material_SetFloat(material, TYP_ShaderUtilities_ID(kTYPShaderID_OutlineWidth), thickness);
    // Both material fields are replaced before the padding is computed. That overload takes no
    // material argument and has to work from the component's state, so the other order would
    // measure the previous material.
    self->base.m_fontMaterial = material;
    self->base.m_fontSharedMaterial = material;
    self->base.m_padding = Typeset_GetPaddingForMaterial(self);
}

// Slot 0 is the text's own material, slot i sub-mesh i's.
TYP_MaterialSlots MaterialSlotsOf(World* self)
{
    // The callbacks capture nothing and get the component back through owner, a plain pointer, so
    // the table must not be kept longer than the component. Indexes beyond the array or at an
    // empty slot give null or false, and a set there is ignored.
    TYP_MaterialSlots slots{};
    slots.owner = self;
    slots.sharedMaterial = [](void* owner, int32_t i) -> VuruzEngine_Material*
    {
        World* text = static_cast<World*>(owner);
        if (i == 0)
            return text->base.m_fontSharedMaterial;
        Typeset_TYP_SubMesh* child = Typeset_SubMeshAt(text, i);
        return child != nullptr ? child->m_sharedMaterial : nullptr;
    };
    // Unlike the shared callback above, this asks for an instance through the getters of the text
    // and the sub-mesh instead of reading a field.
    slots.materialInstance = [](void* owner, int32_t i) -> VuruzEngine_Material*
    {
        World* text = static_cast<World*>(owner);
        if (i == 0)
            return TYP_Text_get_fontMaterial(&text->base);
        Typeset_TYP_SubMesh* child = Typeset_SubMeshAt(text, i);
        return child != nullptr ? TYP_SubMesh_get_material(child) : nullptr;
    };
    // Slot 0 gets no case of its own. It is answered from the sub-mesh array, where
    // CollectSubMeshes puts nothing at index 0, so it reports false as long as that entry stays
    // empty.
    slots.usesDefaultMaterial = [](void* owner, int32_t i)
    {
        Typeset_TYP_SubMesh* child = Typeset_SubMeshAt(static_cast<World*>(owner), i);
        return child != nullptr && child->m_isDefaultMaterial;
    };
    slots.setSharedMaterial = [](void* owner, int32_t i, VuruzEngine_Material* material)
    {
        World* text = static_cast<World*>(owner);
        if (i == 0)
        {
            // The padding is measured from the material passed in and stored along with it, so the
            // two stay in step. Handing the material to the renderer is left to
            // Typeset_UpdateMaterial.
            text->base.m_fontSharedMaterial = material;
            text->base.m_padding = Typeset_GetPaddingForMaterial(text, material);
        }
        else if (Typeset_TYP_SubMesh* child = Typeset_SubMeshAt(text, i))
            TYP_SubMesh_SetSharedMaterial(child, material);
    };
    return slots;
}

void DestroySubMeshObjects(World* self)
{
    // Begins at 1 because slot 0 stands for the text itself, and ends at the first empty slot.
    // Each child is logged by its slot number before it goes, as in "Destroying sub-mesh object
    // 1".
    for (int32_t i = 1; i < SlotCount(self) && Slots(self)[i] != nullptr; ++i)
    {
        Debug_Log(reinterpret_cast<ScriptingObject*>(
            NewString((std::string(kSubMeshDestroyed) + std::to_string(i)).c_str())));
        EngineObject_DestroyImmediate(AsObject(Slots(self)[i]));
    }
}

void ClearMeshDefault(World* self)
{
    Typeset_ClearMesh(self, true);
}

VuruzEngine_Mesh* GetMeshProperty(World* self)
{
    return Typeset_get_mesh(self);
}
} // namespace

// Start-up.

void Typeset_Awake(World* self)
{
    // An existing renderer is reused and one is added otherwise. This comes before LoadFontAsset,
    // which puts the font's material on the renderer.
    self->m_renderer = reinterpret_cast<VuruzEngine_Renderer*>(FindOn(self, VO2ROD_CLASS(VuruzEngine_Renderer)));
    if (self->m_renderer == nullptr)
        self->m_renderer = reinterpret_cast<VuruzEngine_Renderer*>(AddTo(self, VO2ROD_CLASS(VuruzEngine_MeshRenderer)));
    VuruzEngine_UI_Graphic* graphic = &self->base.base.base;
    // The inherited Graphic part has its own renderer field and gets a canvas renderer here,
    // although the text mesh is shown through the mesh filter and m_renderer. Hiding it keeps this
    // helper out of the inspector.
    auto* canvasRenderer = reinterpret_cast<VuruzEngine_CanvasRenderer*>(FindOn(self, VO2ROD_CLASS(VuruzEngine_CanvasRenderer)));
    if (canvasRenderer == nullptr)
        canvasRenderer = reinterpret_cast<VuruzEngine_CanvasRenderer*>(AddTo(self, VO2ROD_CLASS(VuruzEngine_CanvasRenderer)));
    graphic->m_CanvasRenderer = canvasRenderer;
    EngineObject_set_hideFlags(AsObject(canvasRenderer), kHiddenInInspector);

    RectTransformOf(self);
    Typeset_get_transform(self);
    self->m_meshFilter = reinterpret_cast<VuruzEngine_MeshFilter*>(FindOn(self, VO2ROD_CLASS(VuruzEngine_MeshFilter)));
    if (self->m_meshFilter == nullptr)
        self->m_meshFilter = reinterpret_cast<VuruzEngine_MeshFilter*>(AddTo(self, VO2ROD_CLASS(VuruzEngine_MeshFilter)));
    // The filter has been found or added by now, because the new mesh is attached to it at once. A
    // mesh that is already present is kept and left as it is.
    if (IsNull(self->base.m_mesh))
    {
        self->base.m_mesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        Mesh_ctor(self->base.m_mesh);
        EngineObject_set_hideFlags(AsObject(self->base.m_mesh), kMadeHideFlags);
        MeshFilter_set_mesh(self->m_meshFilter, self->base.m_mesh);
    }
    EngineObject_set_hideFlags(AsObject(self->m_meshFilter), kHiddenInInspector);

    TYP_Text_ApplyDefaultSettings(&self->base, TYP_Settings_get_worldTextRectSize());
    Typeset_LoadFontAsset(self);
    TYP_StyleSheet_get_instance();

    // The buffer and text info are made when absent, so ones already on the object survive. The
    // cached text element is replaced on each Awake.
    if (self->base.m_charBuffer == nullptr)
        self->base.m_charBuffer = vo2rod_collections::NewArray<int32_t>(self->m_initialCharacterCapacity);
    self->base.m_cached_TextElement = &TYP_FontGlyph_New()->base;
    if (self->base.m_textInfo == nullptr)
        self->base.m_textInfo = TYP_TextInfo_New(&self->base);

    // LoadFontAsset has already tried to assign a default, so a null font here means none was
    // found. Returning before m_isAwake is set keeps OnEnable, OnDisable and OnPreRenderObject
    // inert. For an object named Title the warning reads "Please assign a font asset to this Title
    // game object."
    if (self->base.m_font == nullptr)
    {
        ScriptingString* name = EngineObject_get_name(AsObject(Typeset_get_transform(self)));
        Warn(self, String_Concat3(NewString(kNoFontPrefix), name, NewString(kNoFontSuffix)));
        return;
    }
    CollectSubMeshes(self);
    // Asks for a complete first pass: parse the text, regenerate the mesh and measure the size.
    // m_isAwake comes last, once everything the other callbacks rely on is in place.
    self->base.m_isInputParsingRequired = true;
    self->base.m_havePropertiesChanged = true;
    self->base.m_isCalculateSizeRequired = true;
    self->base.m_isAwake = true;
}

void Typeset_OnEnable(World* self)
{
    if (!self->base.m_isAwake)
        return;
    if (!self->m_isRegisteredForEvents)
        self->m_isRegisteredForEvents = true;
    // Undoes OnDisable, which takes the mesh off the filter and switches the sub-meshes off.
    MeshFilter_set_sharedMesh(Typeset_get_meshFilter(self), Typeset_get_mesh(self));
    Typeset_SetActiveSubMeshes(self, true);
    Typeset_ComputeMarginSize(self);
    self->base.m_isInputParsingRequired = true;
    self->base.m_havePropertiesChanged = true;
    // OnDisable leaves the update manager but does not lower this flag. If it were still raised
    // from before, SetVerticesDirty would return without registering and the text would not be
    // rebuilt after being enabled.
    self->base.m_verticesAlreadyDirty = false;
    Typeset_SetVerticesDirty(self);
}

// The mesh is detached, not destroyed, so enabling again can put it back. Unregistering keeps the
// update manager from rebuilding a disabled text.
void Typeset_OnDisable(World* self)
{
    if (!self->base.m_isAwake)
        return;
    TYP_UpdateManager_UnRegisterTextElementForRebuild(&self->base);
    MeshFilter_set_sharedMesh(Typeset_get_meshFilter(self), nullptr);
    Typeset_SetActiveSubMeshes(self, false);
}

// Has no m_isAwake test, so a component whose Awake stopped early still releases its mesh and
// leaves the update manager.
void Typeset_OnDestroy(World* self)
{
    if (!IsNull(self->base.m_mesh))
        EngineObject_DestroyImmediate(AsObject(self->base.m_mesh));
    self->m_isRegisteredForEvents = false;
    TYP_UpdateManager_UnRegisterTextElementForRebuild(&self->base);
}

void Typeset_LateUpdate(World* self)
{
    VuruzEngine_RectTransform* rect = RectTransformOf(self);
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(rect);
    // A cheap path for a change in scale alone: the scale held in the vertices is updated and the
    // layout is kept. It is skipped when properties have changed, since the pending regeneration
    // reads the scale itself. Going from a vertical scale of 1 to 2 updates once and stores 2; the
    // next frame compares equal and does nothing. Empty text is left out.
    if (transform != nullptr && Transform_get_hasChanged(transform))
    {
        const float scaleY = Transform_get_lossyScale(transform).y;
        ScriptingString* text = self->base.m_text;
        if (!self->base.m_havePropertiesChanged && scaleY != self->m_previousLossyScaleY && text != nullptr &&
            text->length != 0)
        {
            TYP_Text_UpdateSDFScale(&self->base, scaleY);
            self->m_previousLossyScaleY = scaleY;
        }
    }
    // In this mode the mesh is regenerated on each LateUpdate, without waiting for a dirty flag or
    // the update manager.
    if (self->base.m_isUsingLegacyAnimationComponent)
    {
        self->base.m_havePropertiesChanged = true;
        Typeset_OnPreRenderObject(self);
    }
}

// Accessors.

VuruzEngine_Renderer* Typeset_get_renderer(World* self)
{
    if (IsNull(self->m_renderer))
        self->m_renderer = reinterpret_cast<VuruzEngine_Renderer*>(FindOn(self, VO2ROD_CLASS(VuruzEngine_Renderer)));
    return self->m_renderer;
}

VuruzEngine_MeshFilter* Typeset_get_meshFilter(World* self)
{
    if (IsNull(self->m_meshFilter))
        self->m_meshFilter = reinterpret_cast<VuruzEngine_MeshFilter*>(FindOn(self, VO2ROD_CLASS(VuruzEngine_MeshFilter)));
    return self->m_meshFilter;
}

VuruzEngine_Transform* Typeset_get_transform(World* self)
{
    if (IsNull(self->m_transform))
        self->m_transform = reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(AsComponent(self)));
    return self->m_transform;
}

VuruzEngine_Mesh* Typeset_get_mesh(World* self)
{
    if (IsNull(self->base.m_mesh))
    {
        self->base.m_mesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        Mesh_ctor(self->base.m_mesh);
        EngineObject_set_hideFlags(AsObject(self->base.m_mesh), kMadeHideFlags);
        MeshFilter_set_mesh(Typeset_get_meshFilter(self), self->base.m_mesh);
    }
    return self->base.m_mesh;
}

int32_t Typeset_get_sortingLayerID(World* self)
{
    return Renderer_get_sortingLayerID(Typeset_get_renderer(self));
}

void Typeset_set_sortingLayerID(World* self, int32_t value)
{
    Renderer_set_sortingLayerID(Typeset_get_renderer(self), value);
}

int32_t Typeset_get_sortingOrder(World* self)
{
    return Renderer_get_sortingOrder(Typeset_get_renderer(self));
}

void Typeset_set_sortingOrder(World* self, int32_t value)
{
    Renderer_set_sortingOrder(Typeset_get_renderer(self), value);
}

Typeset_TYP_SubMesh* Typeset_SubMeshAt(World* self, int32_t k)
{
    if (k < 0 || k >= SlotCount(self))
        return nullptr;
    return Slots(self)[k];
}

// Dirty protocol.

void Typeset_SetVerticesDirty(World* self)
{
    if (self->base.m_verticesAlreadyDirty || IsDestroyed(self) || !IsActive(self))
        return;
    TYP_UpdateManager_RegisterTextElementForGraphicRebuild(&self->base);
    self->base.m_verticesAlreadyDirty = true;
}

void Typeset_SetLayoutDirty(World* self)
{
    self->base.m_isPreferredWidthDirty = true;
    self->base.m_isPreferredHeightDirty = true;
    if (self->base.m_layoutAlreadyDirty || IsDestroyed(self) || !IsActive(self))
        return;
    self->base.m_layoutAlreadyDirty = true;
    self->base.m_isLayoutDirty = true;
}

void Typeset_SetMaterialDirty(World* self)
{
    Typeset_UpdateMaterial(self);
}

void Typeset_SetAllDirty(World* self)
{
    self->base.m_isInputParsingRequired = true;
    Typeset_SetLayoutDirty(self);
    Typeset_SetVerticesDirty(self);
    Typeset_SetMaterialDirty(self);
}

void Typeset_UpdateMaterial(World* self)
{
    if (self->base.m_fontSharedMaterial == nullptr)
        return;
    VuruzEngine_Renderer* renderer = Typeset_get_renderer(self);
    if (IdOf(Renderer_get_sharedMaterial(renderer)) != IdOf(self->base.m_fontSharedMaterial))
        Renderer_set_sharedMaterial(renderer, self->base.m_fontSharedMaterial);
}

void Typeset_Rebuild(World* self, int32_t update)
{
    if (IsDestroyed(self))
        return;
    if (update == kStagePreRender)
    {
        Typeset_OnPreRenderObject(self);
        self->base.m_verticesAlreadyDirty = false;
        self->base.m_layoutAlreadyDirty = false;
    }
    else if (update == kStagePreLayout && self->base.m_autoSizeTextContainer)
    {
        const float infinity = INFINITY;
        VuruzEngine_Vector2 size = TYP_Text_GetPreferredValues(&self->base, infinity, infinity);
        RectTransform_set_sizeDelta(RectTransformOf(self), size);
    }
}

void Typeset_OnPreRenderObject(World* self)
{
    Text* text = &self->base;
    if (!text->m_isAwake || (!IsActive(self) && !text->m_ignoreActiveState))
        return;
    text->m_autoSizeIterationCount = 0;
    if (!text->m_havePropertiesChanged && !text->m_isLayoutDirty)
        return;
    if (self->m_isMaskUpdateRequired)
    {
        Typeset_UpdateMask(self);
        self->m_isMaskUpdateRequired = false;
    }
    TYP_Text_PrepareRegeneration(text);
    GenerateTextMesh(self);
}

void Typeset_ForceMeshUpdate(World* self)
{
    TYP_Text_RequestMeshUpdate(&self->base, false);
    Typeset_OnPreRenderObject(self);
}

void Typeset_ForceMeshUpdate(World* self, bool)
{
    TYP_Text_RequestMeshUpdate(&self->base, true);
    Typeset_OnPreRenderObject(self);
}

void Typeset_CalculateLayoutInputHorizontal(World* self)
{
    if (!GameObject_get_activeInHierarchy(GameObjectOf(self)))
        return;
    Text* text = &self->base;
    self->m_currentAutoSizeMode = text->m_enableAutoSizing;
    if (!text->m_isCalculateSizeRequired && !Transform_get_hasChanged(reinterpret_cast<VuruzEngine_Transform*>(RectTransformOf(self))))
        return;
    text->m_minWidth = 0.0f;
    text->m_flexibleWidth = 0.0f;
    if (text->m_enableAutoSizing)
        text->m_fontSize = text->m_fontSizeMax;
    text->m_marginWidth = kUnboundedMargin;
    text->m_marginHeight = kUnboundedMargin;
    if (text->m_isInputParsingRequired || text->m_isTextTruncated)
        ParseInput(self);
    GenerateTextMesh(self);
    text->m_renderMode = kRenderAll;
    Typeset_ComputeMarginSize(self);
    text->m_isLayoutDirty = true;
}

void Typeset_CalculateLayoutInputVertical(World* self)
{
    if (!GameObject_get_activeInHierarchy(GameObjectOf(self)))
        return;
    Text* text = &self->base;
    if (text->m_isCalculateSizeRequired || Transform_get_hasChanged(reinterpret_cast<VuruzEngine_Transform*>(RectTransformOf(self))))
    {
        text->m_minHeight = 0.0f;
        text->m_flexibleHeight = 0.0f;
        if (text->m_enableAutoSizing)
        {
            self->m_currentAutoSizeMode = true;
            text->m_enableAutoSizing = false;
        }
        text->m_marginHeight = kUnboundedMargin;
        GenerateTextMesh(self);
        text->m_enableAutoSizing = self->m_currentAutoSizeMode;
        text->m_renderMode = kRenderAll;
        Typeset_ComputeMarginSize(self);
        text->m_isLayoutDirty = true;
    }
    text->m_isCalculateSizeRequired = false;
}

void Typeset_ComputeMarginSize(World* self)
{
    if (!TYP_Text_ComputeMarginSize(&self->base, RectTransformOf(self)))
        return;
    self->m_RectTransformCorners = Typeset_GetTextContainerLocalCorners(self);
}

ScriptingArray* Typeset_GetTextContainerLocalCorners(World* self)
{
    return Common::LocalCorners(self, RectTransformOf(self));
}

Typeset_TYP_TextInfo* Typeset_GetTextInfo(World* self, ScriptingString* text)
{
    TYP_Text_StringToCharArray(&self->base, text, &self->base.m_charBuffer);
    Typeset_SetArraySizes(self, self->base.m_charBuffer);
    self->base.m_renderMode = kRenderNothing;
    Typeset_ComputeMarginSize(self);
    GenerateTextMesh(self);
    self->base.m_renderMode = kRenderAll;
    return self->base.m_textInfo;
}

// Materials.

void Typeset_LoadFontAsset(World* self)
{
    TYP_ShaderUtilities_InitPropertyIDs();
    Text* text = &self->base;
    VuruzEngine_Renderer* renderer = Typeset_get_renderer(self);
    if (text->m_font == nullptr)
    {
        Typeset_TYP_FontAsset* font = TYP_Text_AssignDefaultFont(text, self, GameObjectOf(self));
        if (font == nullptr)
            return;
        Renderer_set_sharedMaterial(renderer, font->base.material);
        text->m_fontSharedMaterial = font->base.material;
        Material_SetFloat(text->m_fontSharedMaterial, NewString(TYP_ShaderUtilities_Name(kTYPShaderName_CullMode)), 0.0f);
        Material_SetFloat(text->m_fontSharedMaterial, NewString(TYP_ShaderUtilities_Name(kTYPShaderName_ZTestMode)),
                          kDepthTestOn);
        ShadowsOff(self);
    }
    else
    {
        Typeset_TYP_FontAsset* font = text->m_font;
        TYP_Text_ReadFontDefinitionOnce(font);
        VuruzEngine_Material* current = Renderer_get_sharedMaterial(renderer);
        if (TYP_Text_MaterialUsesAtlas(current, font))
            text->m_fontSharedMaterial = current;
        else
        {
            Renderer_set_sharedMaterial(renderer, font->base.material);
            text->m_fontSharedMaterial = font->base.material;
        }
        Material_SetFloat(text->m_fontSharedMaterial, NewString(TYP_ShaderUtilities_Name(kTYPShaderName_ZTestMode)),
                          kDepthTestOn);
        if (Material_get_passCount(text->m_fontSharedMaterial) == 1)
            ShadowsOff(self);
    }
    text->m_padding = Typeset_GetPaddingForMaterial(self);
    self->m_isMaskingEnabled = TYP_ShaderUtilities_IsMaskingEnabled(text->m_fontSharedMaterial);
    TYP_Text_CacheSpecialGlyphs(text, text->m_font);
}

void Typeset_SetSharedMaterial(World* self, VuruzEngine_Material* material)
{
    self->base.m_fontSharedMaterial = material;
    self->base.m_padding = Typeset_GetPaddingForMaterial(self);
    Typeset_SetMaterialDirty(self);
}

VuruzEngine_Material* Typeset_GetMaterial(World* self, VuruzEngine_Material* material)
{
    Text* text = &self->base;
    if (text->m_fontMaterial == nullptr || IdOf(text->m_fontMaterial) != IdOf(material))
        text->m_fontMaterial = TYP_Text_CreateMaterialInstance(text, material);
    text->m_fontSharedMaterial = text->m_fontMaterial;
    text->m_padding = Typeset_GetPaddingForMaterial(self);
    Typeset_SetVerticesDirty(self);
    Typeset_SetMaterialDirty(self);
    return text->m_fontSharedMaterial;
}

ScriptingArray* Typeset_GetSharedMaterials(World* self)
{
    return TYP_Text_GetSharedMaterials(&self->base, MaterialSlotsOf(self));
}

void Typeset_SetSharedMaterials(World* self, ScriptingArray* materials)
{
    TYP_Text_SetSharedMaterials(&self->base, MaterialSlotsOf(self), materials);
}

ScriptingArray* Typeset_GetMaterials(World* self, ScriptingArray*)
{
    return TYP_Text_GetMaterials(&self->base, MaterialSlotsOf(self));
}

void Typeset_CreateMaterialInstance(World* self)
{
    self->base.m_fontMaterial = TYP_Text_CreateMaterialInstance(&self->base, self->base.m_fontSharedMaterial);
}

float Typeset_GetPaddingForMaterial(World* self)
{
    return Common::SharedPadding(self);
}

float Typeset_GetPaddingForMaterial(World* self, VuruzEngine_Material* material)
{
    return Common::PaddingFor(self, material);
}

void Typeset_UpdateMeshPadding(World* self)
{
    Common::RefreshOwnPadding(self);
    Common::RefreshSubMeshPadding<Typeset_TYP_SubMesh, Typeset_SubMeshAt, TYP_SubMesh_UpdateMeshPadding>(self);
}

void Typeset_SetShaderDepth(World* self)
{
    ScriptingString* ztest = NewString(TYP_ShaderUtilities_Name(kTYPShaderName_ZTestMode));
    VuruzEngine_Material* material = Renderer_get_material(Typeset_get_renderer(self));
    if (self->base.m_isOverlay)
    {
        Material_SetFloat(self->base.m_fontSharedMaterial, ztest, 0.0f);
        Material_set_renderQueue(material, 4000);
    }
    else
    {
        Material_SetFloat(self->base.m_fontSharedMaterial, ztest, kDepthTestOn);
        Material_set_renderQueue(material, -1);
    }
    self->base.m_fontSharedMaterial = material;
}

void Typeset_SetCulling(World* self)
{
    ScriptingString* cull = NewString(TYP_ShaderUtilities_Name(kTYPShaderName_CullMode));
    const float mode = self->base.m_enableCulling ? 2.0f : 0.0f;
    Material_SetFloat(Renderer_get_material(Typeset_get_renderer(self)), cull, mode);
    for (int32_t i = 1; i < SlotCount(self) && Slots(self)[i] != nullptr; ++i)
    {
        VuruzEngine_Renderer* renderer = TYP_SubMesh_get_renderer(Slots(self)[i]);
        if (!IsNull(renderer))
            Material_SetFloat(Renderer_get_material(renderer), cull, mode);
    }
}

void Typeset_SetPerspectiveCorrection(World* self)
{
    TYP_Text_SetPerspectiveCorrection(&self->base);
}

void Typeset_UpdateEnvMapMatrix(World* self)
{
    TYP_Text_UpdateEnvMapMatrix(&self->base, &self->m_EnvMapMatrix);
}

// Masking.

void Typeset_SetMask(World* self, int32_t type)
{
    VuruzEngine_Material* material = self->base.m_fontSharedMaterial;
    switch (type)
    {
        case 0: TYP_Text_SetMaskKeywords(material, -1); break;
        case 1: TYP_Text_SetMaskKeywords(material, kTYPShaderName_KeywordMaskHard); break;
        case 2: TYP_Text_SetMaskKeywords(material, kTYPShaderName_KeywordMaskSoft); break;
        default: break;
    }
}

void Typeset_SetMask(World* self, int32_t type, VuruzEngine_Vector4 maskCoords)
{
    Typeset_SetMask(self, type);
    SetMaskCoordinates(self, maskCoords);
}

void Typeset_SetMask(World* self, int32_t type, VuruzEngine_Vector4 maskCoords, float softnessX, float softnessY)
{
    Typeset_SetMask(self, type);
    SetMaskCoordinatesSoft(self, maskCoords, softnessX, softnessY);
}

void Typeset_EnableMasking(World* self)
{
    VuruzEngine_Material* material = self->base.m_fontSharedMaterial;
    if (material == nullptr || !Material_HasProperty(material, TYP_ShaderUtilities_ID(kTYPShaderID_ClipRect)))
        return;
    TYP_Text_SetMaskKeywords(material, kTYPShaderName_KeywordMaskSoft);
    self->m_isMaskingEnabled = true;
    Typeset_UpdateMask(self);
}

void Typeset_DisableMasking(World* self)
{
    VuruzEngine_Material* material = self->base.m_fontSharedMaterial;
    if (material == nullptr || !Material_HasProperty(material, TYP_ShaderUtilities_ID(kTYPShaderID_ClipRect)))
        return;
    TYP_Text_SetMaskKeywords(material, -1);
    self->m_isMaskingEnabled = false;
    Typeset_UpdateMask(self);
}

void Typeset_UpdateMask(World* self)
{
    if (self->m_isMaskingEnabled && self->base.m_fontMaterial == nullptr)
        Typeset_CreateMaterialInstance(self);
}

// Mesh output.

void Typeset_UpdateVertexData(World* self, int32_t flags)
{
    for (int32_t i = 0; i < MaterialCount(self); ++i)
    {
        VuruzEngine_Mesh* mesh = MeshOfSlot(self, i);
        Typeset_TYP_MeshInfo* info = MeshInfoAt(self, i);
        if (mesh == nullptr || info == nullptr)
            continue;
        TYP_Text_WriteMeshChannels(mesh, info, flags);
    }
}

void Typeset_UpdateVertexData(World* self)
{
    for (int32_t i = 0; i < MaterialCount(self); ++i)
    {
        VuruzEngine_Mesh* mesh = MeshOfSlot(self, i);
        Typeset_TYP_MeshInfo* info = MeshInfoAt(self, i);
        if (mesh == nullptr || info == nullptr)
            continue;
        if (i > 0)
            TYP_MeshInfo_ClearUnusedVertices(info);
        TYP_Text_WriteMeshChannels(mesh, info, kTYPAllMeshChannels);
    }
}

VuruzEngine_Bounds Typeset_GetCompoundBounds(World* self)
{
    auto child = [](void* owner, int32_t i, VuruzEngine_Bounds* out) {
        World* world = static_cast<World*>(owner);
        if (i >= SlotCount(world) || Slots(world)[i] == nullptr)
            return false;
        *out = Mesh_get_bounds(TYP_SubMesh_get_mesh(Slots(world)[i]));
        return true;
    };
    return TYP_Text_CompoundBounds(Mesh_get_bounds(Typeset_get_mesh(self)), child, self);
}

void Typeset_ClearMesh(World* self, bool updateMesh)
{
    Typeset_TYP_TextInfo* info = self->base.m_textInfo;
    Typeset_TYP_MeshInfo* first = MeshInfoAt(self, 0);
    if (first != nullptr && IsNull(first->mesh))
        first->mesh = self->base.m_mesh;
    TYP_TextInfo_ClearMeshInfo(info, updateMesh);
}

void Typeset_SetActiveSubMeshes(World* self, bool state)
{
    Common::EnableSubMeshes(Slots(self), SlotCount(self), state);
}

void Typeset_SetMeshFilters(World* self, bool state)
{
    MeshFilter_set_sharedMesh(Typeset_get_meshFilter(self), state ? self->base.m_mesh : nullptr);
    for (int32_t i = 1; i < SlotCount(self) && Slots(self)[i] != nullptr; ++i)
    {
        VuruzEngine_MeshFilter* filter = TYP_SubMesh_get_meshFilter(Slots(self)[i]);
        if (!IsNull(filter))
            MeshFilter_set_sharedMesh(filter, state ? TYP_SubMesh_get_mesh(Slots(self)[i]) : nullptr);
    }
}

namespace
{
void ForceUpdate(World* self)
{
    Typeset_ForceMeshUpdate(self);
}

void ForceUpdateIgnoring(World* self, bool ignoreActiveState)
{
    Typeset_ForceMeshUpdate(self, ignoreActiveState);
}

void UpdateVertexDataFlags(World* self, int32_t flags)
{
    Typeset_UpdateVertexData(self, flags);
}

void UpdateVertexDataAll(World* self)
{
    Typeset_UpdateVertexData(self);
}

float PaddingForShared(World* self)
{
    return Typeset_GetPaddingForMaterial(self);
}

float PaddingFor(World* self, VuruzEngine_Material* material)
{
    return Typeset_GetPaddingForMaterial(self, material);
}

void SetOverflowMasking(World* self, bool on)
{
    if (on && !self->m_isMaskingEnabled)
        Typeset_EnableMasking(self);
    else if (!on && self->m_isMaskingEnabled)
        Typeset_DisableMasking(self);
}

float GetSubMeshPadding(World* self, int32_t index)
{
    Typeset_TYP_SubMesh* child = Typeset_SubMeshAt(self, index);
    return child != nullptr ? child->m_padding : 0.0f;
}

VuruzEngine_Mesh* GetSubMeshMesh(World* self, int32_t index)
{
    return index >= 1 ? MeshOfSlot(self, index) : nullptr;
}

// The layout writes this scale into the vertices, so the per-frame check starts from it.
float GetVerticalWorldScale(World* self)
{
    self->m_previousLossyScaleY = Transform_get_lossyScale(Typeset_get_transform(self)).y;
    return self->m_previousLossyScaleY;
}

void Mask1(World* self, int32_t type)
{
    Typeset_SetMask(self, type);
}

void Mask2(World* self, int32_t type, VuruzEngine_Vector4 coords)
{
    Typeset_SetMask(self, type, coords);
}

void Mask4(World* self, int32_t type, VuruzEngine_Vector4 coords, float x, float y)
{
    Typeset_SetMask(self, type, coords, x, y);
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_Typeset, VUZ_TYPESET_IMAGE, "Typeset", "Typeset", VO2ROD_DEF(Typeset_TYP_Text),
                   kTypeAttrPublic)
    builder.Attribute("VuruzEngine.ExecuteAlways");
    const uint32_t stored = kFieldAttrPrivate;
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_renderer, "VuruzEngine.Renderer", hidden);
    VO2ROD_FIELD(m_meshFilter, "VuruzEngine.MeshFilter", hidden);
    VO2ROD_FIELD(m_subMeshObjects, "Typeset.TYP_SubMesh[]", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_RectTransformCorners, "VuruzEngine.Vector3[]", hidden);
    VO2ROD_FIELD(m_previousLossyScaleY, "System.Single", hidden);
    VO2ROD_FIELD(m_initialCharacterCapacity, "System.Int32", hidden);
    VO2ROD_FIELD(m_isMaskingEnabled, "System.Boolean", hidden);
    VO2ROD_FIELD(m_isMaskUpdateRequired, "System.Boolean", hidden);
    VO2ROD_FIELD(m_maskType, "System.Int32", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_EnvMapMatrix, "VuruzEngine.Matrix4x4", hidden);
    VO2ROD_FIELD(m_currentAutoSizeMode, "System.Boolean", hidden);
    VO2ROD_FIELD(m_isRegisteredForEvents, "System.Boolean", hidden);
    VO2ROD_FIELD(m_transform, "VuruzEngine.Transform", hidden);
    VO2ROD_FIELD(m_rectTransform, "VuruzEngine.RectTransform", hidden);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t virtProp = virt | kMethodAttrSpecialName;
    const uint32_t slot = kMethodAttrFamily | kMethodAttrVirtual;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Awake", Typeset_Awake, "System.Void", "", message);
    VO2ROD_METHOD("OnEnable", Typeset_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", Typeset_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnDestroy", Typeset_OnDestroy, "System.Void", "", message);
    VO2ROD_METHOD("OnRectTransformDimensionsChange", OnRectTransformDimensionsChange, "System.Void", "", message);
    VO2ROD_METHOD("OnTransformParentChanged", OnTransformParentChanged, "System.Void", "", message);
    VO2ROD_METHOD("OnDidApplyAnimationProperties", OnDidApplyAnimationProperties, "System.Void", "", message);
    VO2ROD_METHOD("LateUpdate", Typeset_LateUpdate, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("get_sortingLayerID", Typeset_get_sortingLayerID, "System.Int32", "", prop);
    VO2ROD_METHOD("set_sortingLayerID", Typeset_set_sortingLayerID, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_sortingOrder", Typeset_get_sortingOrder, "System.Int32", "", prop);
    VO2ROD_METHOD("set_sortingOrder", Typeset_set_sortingOrder, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_autoSizeTextContainer", GetAutoSizeTextContainer, "System.Boolean", "", virtProp);
    VO2ROD_METHOD("set_autoSizeTextContainer", SetAutoSizeTextContainer, "System.Void", "System.Boolean", virtProp);
    VO2ROD_METHOD("get_textContainer", NoContainer, "Typeset.TextContainer", "", prop);
    VO2ROD_METHOD("get_transform", Typeset_get_transform, "VuruzEngine.Transform", "", prop);
    VO2ROD_METHOD("get_renderer", Typeset_get_renderer, "VuruzEngine.Renderer", "", prop);
    VO2ROD_METHOD("get_meshFilter", Typeset_get_meshFilter, "VuruzEngine.MeshFilter", "", prop);
    VO2ROD_METHOD("get_mesh", GetMeshProperty, "VuruzEngine.Mesh", "", virtProp);
    VO2ROD_METHOD("get_maskType", GetMaskType, "System.Int32", "", prop);
    VO2ROD_METHOD("set_maskType", SetMaskType, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("SetMask", Mask1, "System.Void", "System.Int32", pub);
    VO2ROD_METHOD("SetMask", Mask2, "System.Void", "System.Int32,VuruzEngine.Vector4", pub);
    VO2ROD_METHOD("SetMask", Mask4, "System.Void", "System.Int32,VuruzEngine.Vector4,System.Single,System.Single", pub);
    VO2ROD_METHOD("SetMaskCoordinates", SetMaskCoordinates, "System.Void", "VuruzEngine.Vector4", pub);
    VO2ROD_METHOD("SetMaskCoordinates", SetMaskCoordinatesSoft, "System.Void",
                  "VuruzEngine.Vector4,System.Single,System.Single", pub);
    VO2ROD_METHOD("GetTextInfo", Typeset_GetTextInfo, "Typeset.TYP_TextInfo", "System.String", virt);
    VO2ROD_METHOD("UpdateFontAsset", UpdateFontAsset, "System.Void", "", pub);
    VO2ROD_METHOD("GetCompoundBounds", Typeset_GetCompoundBounds, "VuruzEngine.Bounds", "", slot);
    VO2ROD_METHOD("SetMeshFilters", Typeset_SetMeshFilters, "System.Void", "System.Boolean", pub);
    VO2ROD_METHOD("SetAllDirty", Typeset_SetAllDirty, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutDirty", Typeset_SetLayoutDirty, "System.Void", "", virt);
    VO2ROD_METHOD("SetVerticesDirty", Typeset_SetVerticesDirty, "System.Void", "", virt);
    VO2ROD_METHOD("SetMaterialDirty", Typeset_SetMaterialDirty, "System.Void", "", virt);
    VO2ROD_METHOD("Rebuild", Typeset_Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", virt);
    VO2ROD_METHOD("UpdateMaterial", Typeset_UpdateMaterial, "System.Void", "", message);
    VO2ROD_METHOD("LoadFontAsset", Typeset_LoadFontAsset, "System.Void", "", slot);
    VO2ROD_METHOD("SetSharedMaterial", Typeset_SetSharedMaterial, "System.Void", "VuruzEngine.Material", slot);
    VO2ROD_METHOD("GetMaterial", Typeset_GetMaterial, "VuruzEngine.Material", "VuruzEngine.Material", slot);
    VO2ROD_METHOD("GetSharedMaterials", Typeset_GetSharedMaterials, "VuruzEngine.Material[]", "", slot);
    VO2ROD_METHOD("SetSharedMaterials", Typeset_SetSharedMaterials, "System.Void", "VuruzEngine.Material[]", slot);
    VO2ROD_METHOD("GetMaterials", Typeset_GetMaterials, "VuruzEngine.Material[]", "VuruzEngine.Material[]", slot);
    VO2ROD_METHOD("SetFaceColor", SetFaceColor, "System.Void", "VuruzEngine.Color32", slot);
    VO2ROD_METHOD("SetOutlineColor", SetOutlineColor, "System.Void", "VuruzEngine.Color32", slot);
    VO2ROD_METHOD("SetOutlineThickness", SetOutlineThickness, "System.Void", "System.Single", slot);
    VO2ROD_METHOD("SetShaderDepth", Typeset_SetShaderDepth, "System.Void", "", slot);
    VO2ROD_METHOD("SetCulling", Typeset_SetCulling, "System.Void", "", slot);
    VO2ROD_METHOD("SetPerspectiveCorrection", Typeset_SetPerspectiveCorrection, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("UpdateEnvMapMatrix", Typeset_UpdateEnvMapMatrix, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("GetPaddingForMaterial", PaddingForShared, "System.Single", "", slot);
    VO2ROD_METHOD("GetPaddingForMaterial", PaddingFor, "System.Single", "VuruzEngine.Material", slot);
    VO2ROD_METHOD("GetTextContainerLocalCorners", Typeset_GetTextContainerLocalCorners, "VuruzEngine.Vector3[]", "",
                  slot);
    VO2ROD_METHOD("ForceMeshUpdate", ForceUpdate, "System.Void", "", virt);
    VO2ROD_METHOD("ForceMeshUpdate", ForceUpdateIgnoring, "System.Void", "System.Boolean", virt);
    VO2ROD_METHOD("UpdateGeometry", UpdateGeometry, "System.Void", "VuruzEngine.Mesh,System.Int32", virt);
    VO2ROD_METHOD("UpdateVertexData", UpdateVertexDataFlags, "System.Void", "System.Int32", virt);
    VO2ROD_METHOD("UpdateVertexData", UpdateVertexDataAll, "System.Void", "", virt);
    VO2ROD_METHOD("UpdateMeshPadding", Typeset_UpdateMeshPadding, "System.Void", "", virt);
    VO2ROD_METHOD("SetArraySizes", Typeset_SetArraySizes, "System.Int32", "System.Int32[]", slot);
    VO2ROD_METHOD("ComputeMarginSize", Typeset_ComputeMarginSize, "System.Void", "", virt);
    VO2ROD_METHOD("SetActiveSubMeshes", Typeset_SetActiveSubMeshes, "System.Void", "System.Boolean", slot);
    VO2ROD_METHOD("DestroySubMeshObjects", DestroySubMeshObjects, "System.Void", "", slot);
    VO2ROD_METHOD("ClearMesh", ClearMeshDefault, "System.Void", "", virt);
    VO2ROD_METHOD("ClearMesh", Typeset_ClearMesh, "System.Void", "System.Boolean", virt);
    VO2ROD_METHOD("SetOverflowMasking", SetOverflowMasking, "System.Void", "System.Boolean", slot);
    VO2ROD_METHOD("GetSubMeshPadding", GetSubMeshPadding, "System.Single", "System.Int32", slot);
    VO2ROD_METHOD("GetSubMeshMesh", GetSubMeshMesh, "VuruzEngine.Mesh", "System.Int32", slot);
    VO2ROD_METHOD("GetVerticalWorldScale", GetVerticalWorldScale, "System.Single", "", slot);
    VO2ROD_METHOD("EnableMasking", Typeset_EnableMasking, "System.Void", "", slot);
    VO2ROD_METHOD("DisableMasking", Typeset_DisableMasking, "System.Void", "", slot);
    VO2ROD_METHOD("UpdateMask", Typeset_UpdateMask, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", Typeset_CalculateLayoutInputHorizontal, "System.Void", "", virt);
    VO2ROD_METHOD("CalculateLayoutInputVertical", Typeset_CalculateLayoutInputVertical, "System.Void", "", virt);
    VO2ROD_METHOD("OnPreRenderObject", Typeset_OnPreRenderObject, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
