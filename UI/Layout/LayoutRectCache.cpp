/*
 * Resolves a component's rect transform through a slot the caller owns, fetching and type-checking
 * the transform only while that slot compares equal to null.
 */
#include "UI/Layout/LayoutRectCache.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/UIComponentLookup.h"
#include "VuruzEngine/CoreModule/Component.h"

VuruzEngine_RectTransform* LayoutRectOf(const void* component, VuruzEngine_RectTransform*& cache)
{
    if (!UIComponentLookup_IsNull(cache))
        return cache;
    ScriptingObject* transform =
        Component_get_transform(static_cast<VuruzEngine_Component*>(const_cast<void*>(component)));
    // The check guards the cast; a failed one stores null.
    cache = UIComponentLookup_IsRectTransform(transform) ? reinterpret_cast<VuruzEngine_RectTransform*>(transform)
                                                         : nullptr;
    return cache;
}
