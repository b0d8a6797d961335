/*
 * Builds the full-canvas object behind an open list in one call: rect first, then sorting, then
 * the components that catch a click. Nothing is kept between calls; the caller receives the object
 * as the result and its button through the out parameter, still without a listener.
 */
#include "UI/Dropdowns/DropdownBlocker.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/Dropdowns/ComponentsByClass.h"
#include "UI/Selectables/Button.h"
#include "UI/Widgets/Image.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

VuruzEngine_GameObject* DropdownBlocker_New(VuruzEngine_Canvas* rootCanvas, VuruzEngine_Canvas* listCanvas,
                                            VuruzEngine_UI_Button** button)
{
    VuruzEngine_GameObject* blocker = NewRectObject("Blocker");
    auto* rect = reinterpret_cast<VuruzEngine_RectTransform*>(GameObject_get_transform(blocker));
    // False keeps the local values instead of preserving the world position under the new parent.
    Transform_SetParent(&rect->base,
                        reinterpret_cast<VuruzEngine_Transform*>(
                            Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(rootCanvas))),
                        false);
    // Anchors on opposite corners plus a zero size delta make the rect equal its parent: under a
    // 1920 by 1080 canvas it is 1920 by 1080, and it follows later resizes.
    RectTransform_set_anchorMin(rect, VuruzEngine_Vector2{0.0f, 0.0f});
    RectTransform_set_anchorMax(rect, VuruzEngine_Vector2{1.0f, 1.0f});
    RectTransform_set_sizeDelta(rect, VuruzEngine_Vector2{0.0f, 0.0f});

    auto* canvas = AddComponentOfClass<VuruzEngine_Canvas>(blocker, VO2ROD_CLASS(VuruzEngine_Canvas));
    // A nested canvas sorts with its parent unless this is on, so the layer and order set next
    // depend on it.
    Canvas_set_overrideSorting(canvas, true);
    Canvas_set_sortingLayerID(canvas, Canvas_get_sortingLayerID(listCanvas));
    // Orders compare only within one sorting layer, hence the copied layer; a list at 30000 puts
    // this at 29999.
    Canvas_set_sortingOrder(canvas, Canvas_get_sortingOrder(listCanvas) - 1);

    AddComponentOfClass<VuruzEngine_UI_GraphicRaycaster>(blocker, VO2ROD_CLASS(VuruzEngine_UI_GraphicRaycaster));
    GetOrAddComponentOfClass<VuruzEngine_CanvasRenderer>(blocker, VO2ROD_CLASS(VuruzEngine_CanvasRenderer));
    // A clear image gives the raycaster something to hit over the whole canvas.
    auto* image = AddComponentOfClass<VuruzEngine_UI_Image>(blocker, VO2ROD_CLASS(VuruzEngine_UI_Image));
    Graphic_set_color(&image->base.base, VuruzEngine_Color{0.0f, 0.0f, 0.0f, 0.0f});
    *button = AddComponentOfClass<VuruzEngine_UI_Button>(blocker, VO2ROD_CLASS(VuruzEngine_UI_Button));
    return blocker;
}
