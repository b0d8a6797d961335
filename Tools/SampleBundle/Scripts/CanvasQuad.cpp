/*
 * Builds a four-vertex rectangle mesh from the script's position and size and hands it to the
 * CanvasRenderer on the same game object. All the work happens once, in Start, so later changes to
 * the four numbers do not reach the mesh. Without a renderer Start logs a line and stops before it
 * creates anything.
 */
#include "Tools/SampleBundle/Scripts/CanvasQuad.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

namespace
{
void Log(const char* message)
{
    Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new(message)));
}

} // namespace

void CanvasQuad_Start(PlayerSample_CanvasQuad* self)
{
    auto* renderer = reinterpret_cast<VuruzEngine_CanvasRenderer*>(
        Component_GetComponent(reinterpret_cast<VuruzEngine_Component*>(self),
                               scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_CanvasRenderer))));
    if (renderer == nullptr)
    {
        Log("CanvasQuad: no canvas renderer");
        return;
    }
    // new Mesh { vertices = ..., triangles = ... }
    VuruzEngine_Mesh* mesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
    // Stored before the constructor and the array allocations below, so the script already refers
    // to the mesh while they run.
    self->mesh = mesh;
    Mesh_ctor(mesh);
    ScriptingArray* vertices = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
    VuruzEngine_Vector3* v = vo2rod_collections::Elements<VuruzEngine_Vector3>(vertices);
    // With x 10, y 20, width 100 and height 50 the corners are (10,20), (10,70), (110,70) and
    // (110,20): clockwise from the bottom left.
    const float left = self->x, bottom = self->y, right = self->x + self->width, top = self->y + self->height;
    v[0] = VuruzEngine_Vector3{left, bottom, 0.0f};
    v[1] = VuruzEngine_Vector3{left, top, 0.0f};
    v[2] = VuruzEngine_Vector3{right, top, 0.0f};
    v[3] = VuruzEngine_Vector3{right, bottom, 0.0f};
    Mesh_set_vertices(mesh, vertices);
    ScriptingArray* triangles = vo2rod_collections::NewArray<int32_t>(6);
    // Two triangles share the diagonal from corner 0 to corner 2 and keep the clockwise order;
    // reordering the vertices means changing these indices too.
    const int32_t indices[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        vo2rod_collections::Elements<int32_t>(triangles)[i] = indices[i];
    Mesh_set_triangles(mesh, triangles);

    // The count comes first, so that slot 0 exists when the next line fills it.
    CanvasRenderer_set_materialCount(renderer, 1);
    CanvasRenderer_SetMaterial(renderer, Canvas_GetDefaultCanvasMaterial(), 0);
    CanvasRenderer_SetTexture(renderer, &Texture2D_get_whiteTexture()->base);
    CanvasRenderer_SetMesh(renderer, mesh);
}

VO2ROD_CLASS_BEGIN(PlayerSample_CanvasQuad, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "CanvasQuad",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(x, "System.Single", kFieldAttrPublic);
VO2ROD_FIELD(y, "System.Single", kFieldAttrPublic);
VO2ROD_FIELD(width, "System.Single", kFieldAttrPublic);
VO2ROD_FIELD(height, "System.Single", kFieldAttrPublic);
VO2ROD_FIELD(mesh, "VuruzEngine.Mesh", kFieldAttrPrivate);
VO2ROD_METHOD("Start", CanvasQuad_Start, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
