/*
 * Computes the overlap of two rectangles given as corner and size, working on edges and turning
 * the result back into a size.
 */
#include "UI/Core/Clipping.h"
#include <algorithm>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

VuruzEngine_Rect Clipping_RectIntersect(VuruzEngine_Rect a, VuruzEngine_Rect b)
{
    const float xMin = std::max(a.x, b.x);
    const float xMax = std::min(a.x + a.width, b.x + b.width);
    const float yMin = std::max(a.y, b.y);
    const float yMax = std::min(a.y + a.height, b.y + b.height);
    // Both axes must overlap. {0,0,10,10} and {5,5,10,10} give edges 5 to 10 on each axis, so
    // {5,5,5,5}.
    if (xMax >= xMin && yMax >= yMin)
        return VuruzEngine_Rect{xMin, yMin, xMax - xMin, yMax - yMin};
    return VuruzEngine_Rect{0.0f, 0.0f, 0.0f, 0.0f};
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Clipping, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Clipping", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("RectIntersect", Clipping_RectIntersect, "VuruzEngine.Rect", "VuruzEngine.Rect,VuruzEngine.Rect",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
