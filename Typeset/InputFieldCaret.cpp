/*
 * Draws an input field's caret or selection as a mesh of its own and makes the caret blink. A
 * separate object beside the label carries the renderer, and the mesh is rebuilt from the editor's
 * quads in the canvas rebuild rather than at the moment of a change. Callers mark the geometry
 * dirty, the registry later calls the rebuild, and the late stage fills the mesh and hands it to
 * the renderer. A coroutine advances the blink phase each frame and marks the geometry dirty when
 * the caret changed. A non-null m_BlinkRoutine means a loop is already running.
 */
#include <algorithm>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/InputField.h"
#include "Typeset/InputFieldEditor.h"
#include "Typeset/InputFieldLayout.h"
#include "Typeset/InputFieldRoutine.h"
#include "Typeset/SelectionCaret.h"
#include "Typeset/Text.h"
#include "Typeset/TypesetImage.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/VertexHelper.h"
#include "UI/Layout/LayoutElement.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Screen.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

// The blink loop: one step per frame.
struct Typeset_TYP_InputField_CaretBlinkLoop
{
    TYP_INPUT_FIELD_ROUTINE_HEAD;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_InputField_CaretBlinkLoop);

namespace
{
typedef Typeset_TYP_InputField Field;

// Not saved, not unloaded: the caret object belongs to the field.
constexpr int32_t kCaretHideFlags = 52;
constexpr const char* kCaretNameSuffix = " Input Caret";
constexpr int32_t kLateStage = 4;

// An unchecked cast that also drops const, so the caller must pass a pointer to a real engine
// object.
VuruzEngine_Object* AsObject(const void* object)
{
    return static_cast<VuruzEngine_Object*>(const_cast<void*>(object));
}

ScriptingObject* TypeOf(ScriptingClass* klass)
{
    return scripting_class_get_type_object(klass);
}

// Reads m_TextComponent without a null check, so the label must be set before this is called.
VuruzEngine_Transform* LabelTransform(Field* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(Graphic_get_rectTransform(&self->m_TextComponent->base.base));
}

// The texture is plain white, so the colour on screen comes from the vertex colours of the quads.
void SetCaretMaterial(Field* self)
{
    CanvasRenderer_SetMaterialAndTexture(self->m_CaretRenderer, Graphic_get_defaultGraphicMaterial(),
                                         reinterpret_cast<VuruzEngine_Texture*>(Texture2D_get_whiteTexture()));
}

// The four vertices are made on first use and kept for later builds. Normals, uv and the like are
// set here once; AddCaretQuad rewrites just position and colour.
VuruzEngine_UIVertex* CaretVertices(Field* self)
{
    if (self->m_CaretVertices == nullptr)
    {
        self->m_CaretVertices = vo2rod_collections::NewArray<VuruzEngine_UIVertex>(4);
        VuruzEngine_UIVertex* vertices = vo2rod_collections::Elements<VuruzEngine_UIVertex>(self->m_CaretVertices);
        for (int32_t i = 0; i < 4; ++i)
        {
            vertices[i] = UIVertex_get_simpleVert();
            vertices[i].uv0 = VuruzEngine_Vector2{0.0f, 0.0f};
        }
    }
    return vo2rod_collections::Elements<VuruzEngine_UIVertex>(self->m_CaretVertices);
}

void AddCaretQuad(Field* self, const InputFieldEditor::Quad& quad, VuruzEngine_UI_VertexHelper* builder)
{
    VuruzEngine_UIVertex* vertices = CaretVertices(self);
    const VuruzEngine_Color32 color = Color32_op_Implicit_FromColor(TYP_InputField_get_caretColor(self));
    for (int32_t i = 0; i < 4; ++i)
    {
        vertices[i].position = VuruzEngine_Vector3{quad.x[i], quad.y[i], 0.0f};
        vertices[i].color = color;
    }
    VertexHelper_AddQuad(builder, self->m_CaretVertices);
    // The IME window opens at the caret. Its y axis runs the other way, so y is taken from the
    // screen height: on a screen 1080 high, a quad corner at y 100 gives 980.
    Input_set_compositionCursorPos(
        VuruzEngine_Vector2{quad.x[0], static_cast<float>(Screen_get_height()) - quad.y[0]});
}

// Works on a local vertex rather than the cached caret array, because a selection can need several
// quads in one mesh.
void AddSelectionQuad(Field* self, const InputFieldEditor::Quad& quad, VuruzEngine_UI_VertexHelper* builder)
{
    VuruzEngine_UIVertex vertex = UIVertex_get_simpleVert();
    vertex.uv0 = VuruzEngine_Vector2{0.0f, 0.0f};
    vertex.color = Color32_op_Implicit_FromColor(self->m_SelectionColor);
    // Triangle indices count from the vertices already in the builder. For a second quad base is
    // 4, which gives the triangles 4, 5, 6 and 6, 7, 4.
    const int32_t base = VertexHelper_get_currentVertexCount(builder);
    for (int32_t i = 0; i < 4; ++i)
    {
        vertex.position = VuruzEngine_Vector3{quad.x[i], quad.y[i], 0.0f};
        VertexHelper_AddVert(builder, vertex);
    }
    VertexHelper_AddTriangle(builder, base, base + 1, base + 2);
    VertexHelper_AddTriangle(builder, base + 2, base + 3, base);
}

// Turns the editor's quads into the mesh. With no quads, as in the blink's off phase, the mesh is
// filled from an empty builder, and that is what hides the caret.
void BuildCaretMesh(Field* self, VuruzEngine_Mesh* mesh)
{
    InputFieldEditor& editor = TYP_InputField_Editor(self);
    VuruzEngine_UI_VertexHelper* builder = VertexHelper_New();
    try
    {
        const bool selection = editor.HasSelection();
        const std::vector<InputFieldEditor::Quad> quads = editor.BuildGeometry();
        for (const InputFieldEditor::Quad& quad : quads)
            selection ? AddSelectionQuad(self, quad, builder) : AddCaretQuad(self, quad, builder);
        // Must follow BuildGeometry, which decides the point to keep in view.
        TYP_InputField_KeepCaretInViewport(self);
        if (selection)
            self->m_ScrollbarRefreshPending = true;
        VertexHelper_FillMesh(builder, mesh);
    }
    catch (...)
    {
        // The builder is disposed on the failure path too, and the exception then goes on to the
        // caller.
        VertexHelper_Dispose(builder);
        throw;
    }
    VertexHelper_Dispose(builder);
}

typedef Typeset_TYP_InputField_CaretBlinkLoop BlinkLoop;
} // namespace

ScriptingObject* TYP_InputFieldRoutine_get_Current(TYP_InputFieldRoutineHead* self)
{
    return self->m_Current;
}

// A loop cannot be rewound; a new blink starts with a new object from
// TYP_InputField_NewCaretBlinkLoop.
void TYP_InputFieldRoutine_Reset(TYP_InputFieldRoutineHead*)
{
    RaiseCorlibException("System", "NotSupportedException", "Specified method is not supported.");
}

void TYP_InputFieldRoutine_Dispose(TYP_InputFieldRoutineHead* self)
{
    // A negative state makes the next blink step return false, which ends the coroutine.
    self->m_State = -1;
}

void TYP_InputField_CreateCaretObject(Field* self)
{
    ScriptingString* name = String_Concat2(EngineObject_get_name(AsObject(UIGameObjectOf(self))),
                                           scripting_string_new(kCaretNameSuffix));
    auto* caret = reinterpret_cast<VuruzEngine_GameObject*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_GameObject)));
    GameObject_ctor(caret, name);
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(
        GameObject_AddComponent(caret, TypeOf(VO2ROD_CLASS(VuruzEngine_RectTransform))));
    auto* renderer = reinterpret_cast<VuruzEngine_CanvasRenderer*>(
        GameObject_AddComponent(caret, TypeOf(VO2ROD_CLASS(VuruzEngine_CanvasRenderer))));
    auto* graphic = reinterpret_cast<VuruzEngine_UI_Graphic*>(
        GameObject_AddComponent(caret, TypeOf(VO2ROD_CLASS(Typeset_TYP_SelectionCaret))));
    if (graphic != nullptr)
    {
        // The graphic itself is fully transparent and takes no raycasts, so pointer events pass
        // through to what lies under it. The visible colour is in the mesh.
        Graphic_set_color(graphic, VuruzEngine_Color{0.0f, 0.0f, 0.0f, 0.0f});
        Graphic_set_raycastTarget(graphic, false);
    }
    EngineObject_set_hideFlags(AsObject(caret), kCaretHideFlags);
    // The caret becomes a sibling of the label, not its child, and keeps its world placement.
    Transform_SetParent(transform, Transform_get_parent(LabelTransform(self)), true);
    // Siblings draw in order, so being first puts the caret and selection behind the label's
    // glyphs.
    Transform_SetAsFirstSibling(transform);
    GameObject_set_layer(caret, GameObject_get_layer(UIGameObjectOf(self)));
    self->m_CaretRectTransform = reinterpret_cast<VuruzEngine_RectTransform*>(transform);
    self->m_CaretRenderer = renderer;
    SetCaretMaterial(self);
    auto* element = reinterpret_cast<VuruzEngine_UI_LayoutElement*>(
        GameObject_AddComponent(caret, TypeOf(VO2ROD_CLASS(VuruzEngine_UI_LayoutElement))));
    // Keeps a layout group on the shared parent from giving the caret a slot of its own.
    LayoutElement_set_ignoreLayout(element, true);
    TYP_InputField_SyncCaretTransform(self);
}

// Only queues the field. The mesh changes later, when the registry calls TYP_InputField_Rebuild.
void TYP_InputField_MarkCaretGeometryDirty(Field* self)
{
    CanvasUpdateRegistry_RegisterForGraphicRebuild(reinterpret_cast<ScriptingObject*>(self));
}

// The registry calls this for several stages of one pass; acting on a single stage builds the mesh
// once.
void TYP_InputField_Rebuild(Field* self, int32_t stage)
{
    if (stage == kLateStage)
        TYP_InputField_UpdateCaretGeometry(self);
}

void TYP_InputField_UpdateCaretGeometry(Field* self)
{
    const int32_t platform = Application_get_platform();
    // Where the platform shows its own text box the caret belongs to it.
    if ((platform == 8 || platform == 11 || platform == 31) && !self->m_HideMobileInput)
        return;
    if (!UIExists(self->m_CaretRenderer) || !UIExists(self->m_TextComponent))
        return;
    InputFieldEditor& editor = TYP_InputField_Editor(self);
    // The label's current layout goes in before the build, because the quads are measured from it.
    editor.SetLayout(InputFieldLayoutOf(self->m_TextComponent->m_textInfo));
    // One mesh is created on first use and refilled by later builds.
    if (self->m_CaretMesh == nullptr)
    {
        self->m_CaretMesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        Mesh_ctor(self->m_CaretMesh);
    }
    BuildCaretMesh(self, self->m_CaretMesh);
    CanvasRenderer_SetMesh(self->m_CaretRenderer, self->m_CaretMesh);
}

// Moves the start of the phase to now, then makes sure a loop runs. If one is running already, the
// second call changes nothing.
void TYP_InputField_RestartCaretBlink(Field* self)
{
    InputFieldEditor& editor = TYP_InputField_Editor(self);
    if (!editor.IsEditing())
        return;
    editor.RestartBlink(Time_get_unscaledTime());
    TYP_InputField_StartCaretBlink(self);
}

void TYP_InputField_StartCaretBlink(Field* self)
{
    InputFieldEditor& editor = TYP_InputField_Editor(self);
    if (!editor.IsEditing())
        return;
    // A rate of 0 or less means a steady caret, so no coroutine is needed.
    if (self->m_CaretBlinkRate <= 0.0f)
    {
        editor.SetCaretShown(true);
        return;
    }
    if (self->m_BlinkRoutine != nullptr)
        return;
    // The flag is cleared before StartCoroutine, because the engine runs a coroutine's first step
    // before that call returns.
    editor.StartBlinkLoop();
    self->m_BlinkRoutine = MonoBehaviour_StartCoroutine(&self->base.base.base, TYP_InputField_NewCaretBlinkLoop(self));
}

ScriptingObject* TYP_InputField_NewCaretBlinkLoop(Field* self)
{
    auto* loop = vo2rod_collections::NewObject<BlinkLoop>(VO2ROD_CLASS(Typeset_TYP_InputField_CaretBlinkLoop));
    loop->m_Field = self;
    return &loop->header;
}

// The loop does not look at the edit: it runs until the rate is 0 or the component goes.
bool TYP_InputField_CaretBlinkStep(ScriptingObject* routine)
{
    auto* loop = reinterpret_cast<BlinkLoop*>(routine);
    Field* field = loop->m_Field;
    // Reached after the loop has ended or was disposed.
    if (loop->m_State < 0)
        return false;
    InputFieldEditor& editor = TYP_InputField_Editor(field);
    // The editor's own first step shows the caret and waits a frame.
    if (loop->m_State == 1 && field->m_CaretBlinkRate <= 0.0f)
    {
        // Clearing the field lets TYP_InputField_StartCaretBlink start a new loop once the rate is
        // above 0 again.
        field->m_BlinkRoutine = nullptr;
        loop->m_State = -1;
        return false;
    }
    loop->m_State = 1;
    // Copied on each step, so a rate changed during the blink takes effect on the next frame.
    // Unscaled time keeps the caret blinking while the game's time scale is 0.
    editor.m_CaretBlinkRate = field->m_CaretBlinkRate;
    if (editor.BlinkStep(Time_get_unscaledTime()))
        TYP_InputField_MarkCaretGeometryDirty(field);
    // A null current value asks the engine to resume on the next frame.
    loop->m_Current = nullptr;
    return true;
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_InputField_CaretBlinkLoop, VUZ_TYPESET_IMAGE, "", "CaretBlinkLoop",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    TYP_INPUT_FIELD_ROUTINE_RECORD();
    // The engine drives the loop through this entry: true asks for another step, false ends the
    // coroutine.
    VO2ROD_METHOD("MoveNext", TYP_InputField_CaretBlinkStep, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
