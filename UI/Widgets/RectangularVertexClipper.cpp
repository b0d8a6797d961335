/*
 * Computes the rectangle of a rect transform in the local space of a canvas, by fetching its four
 * world corners and converting each through the canvas transform. An instance owns two corner
 * arrays that are overwritten on each call, while the returned rectangle is an independent value.
 */
#include "UI/Widgets/RectangularVertexClipper.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

namespace
{
typedef VuruzEngine_UI_RectangularVertexClipper Clipper;

void RectangularVertexClipper_ctor(Clipper* self)
{
    self->m_WorldCorners = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
    self->m_CanvasCorners = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
}
} // namespace

VuruzEngine_UI_RectangularVertexClipper* RectangularVertexClipper_New()
{
    auto* clipper = vo2rod_collections::NewObject<Clipper>(VO2ROD_CLASS(VuruzEngine_UI_RectangularVertexClipper));
    // Must follow the allocation at once, since RectangularVertexClipper_GetCanvasRect uses both
    // arrays without a null check.
    RectangularVertexClipper_ctor(clipper);
    return clipper;
}

VuruzEngine_Rect RectangularVertexClipper_GetCanvasRect(VuruzEngine_UI_RectangularVertexClipper* self,
                                                        VuruzEngine_RectTransform* t, VuruzEngine_Canvas* c)
{
    if (!UIExists(c))
        return VuruzEngine_Rect{0.0f, 0.0f, 0.0f, 0.0f};
    RectTransform_GetWorldCorners(t, self->m_WorldCorners);
    auto* canvasTransform = reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(c)));
    const VuruzEngine_Vector3* world = vo2rod_collections::Elements<VuruzEngine_Vector3>(self->m_WorldCorners);
    VuruzEngine_Vector3* local = vo2rod_collections::Elements<VuruzEngine_Vector3>(self->m_CanvasCorners);
    for (int i = 0; i < 4; ++i)
        local[i] = Transform_InverseTransformPoint(canvasTransform, world[i]);
    // World corners 0 and 2 at (110, 60) and (210, 100), with an unrotated, unscaled canvas at
    // (100, 50), become (10, 10) and (110, 50): x 10, y 10, width 100, height 40. Only these two
    // corners count, so the rectangle matches the outline when the transform is not rotated
    // relative to the canvas.
    return VuruzEngine_Rect{local[0].x, local[0].y, local[2].x - local[0].x, local[2].y - local[0].y};
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_RectangularVertexClipper, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI",
                   "RectangularVertexClipper", VO2ROD_DEF(System_Object), kTypeAttrNotPublic)
    VO2ROD_FIELD(m_WorldCorners, "VuruzEngine.Vector3[]", kFieldAttrPrivate);
    VO2ROD_FIELD(m_CanvasCorners, "VuruzEngine.Vector3[]", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", RectangularVertexClipper_ctor, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("GetCanvasRect", RectangularVertexClipper_GetCanvasRect, "VuruzEngine.Rect",
                  "VuruzEngine.RectTransform,VuruzEngine.Canvas", kMethodAttrPublic);
VO2ROD_CLASS_END()
