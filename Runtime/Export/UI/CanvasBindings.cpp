/*
 * Binds the managed Canvas and CanvasGroup properties to their native objects and answers the UI
 * profiler calls with nothing. Each instance call resolves its managed wrapper first, through
 * CanvasOf or GroupOf, then makes one native call and converts the result. Booleans cross as 0 or
 * 1, and engine objects go back as scripting wrappers. No state is held here; the one call that
 * looks beyond the canvas is the render order, which asks the canvas manager.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"

// The canvas, canvas group and UI profiler calls. The canvas answers root-only and sorting values
// from its own walks (the root, the nearest sorting or pixel-perfect canvas), so these only forward.

using UI::Canvas;
using UI::CanvasGroup;

namespace
{
// Every instance call on a canvas goes through here. It returns a reference, so callers have no
// null to test and the lookup must deal with a missing object itself.
Canvas& CanvasOf(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Canvas>(self);
}

// The counterpart of CanvasOf for canvas groups, under the same rule: a group must exist for the
// call to go on.
CanvasGroup& GroupOf(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<CanvasGroup>(self);
}
} // namespace

int32_t InternalCalls::Canvas_get_renderMode(ScriptingObjectPtr self)
{
    return CanvasOf(self).GetRenderMode();
}

ScriptingBool InternalCalls::Canvas_get_isRootCanvas(ScriptingObjectPtr self)
{
    return CanvasOf(self).IsRootCanvas() ? 1 : 0;
}

float InternalCalls::Canvas_get_scaleFactor(ScriptingObjectPtr self)
{
    return CanvasOf(self).GetScaleFactor();
}

void InternalCalls::Canvas_set_scaleFactor(ScriptingObjectPtr self, float value)
{
    // The value is passed on as it came, with no range check here, so any limit has to be kept by
    // the canvas.
    CanvasOf(self).SetScaleFactor(value);
}

float InternalCalls::Canvas_get_referencePixelsPerUnit(ScriptingObjectPtr self)
{
    return CanvasOf(self).GetReferencePixelsPerUnit();
}

void InternalCalls::Canvas_set_referencePixelsPerUnit(ScriptingObjectPtr self, float value)
{
    CanvasOf(self).SetReferencePixelsPerUnit(value);
}

ScriptingBool InternalCalls::Canvas_get_pixelPerfect(ScriptingObjectPtr self)
{
    return CanvasOf(self).GetPixelPerfect() ? 1 : 0;
}

int32_t InternalCalls::Canvas_get_renderOrder(ScriptingObjectPtr self)
{
    Canvas& canvas = CanvasOf(self);
    // The manager may not exist, in which case no canvas has a place in the drawing order and the
    // answer is -1.
    const UI::CanvasManager* manager = UI::GetCanvasManager();
    if (manager == nullptr)
        return -1;
    // A canvas that draws inside its parent's list has no place of its own.
    const size_t index = manager->GetCanvasIndex(canvas);
    // An index at or past the end of the list means the canvas is not in it. With 3 canvases
    // listed, indices 0 to 2 are returned as they are and 3 or more becomes -1. The test comes
    // before the narrowing cast, so a huge "not found" index never reaches it.
    return index < manager->GetCanvases().size() ? static_cast<int32_t>(index) : -1;
}

ScriptingBool InternalCalls::Canvas_get_overrideSorting(ScriptingObjectPtr self)
{
    return CanvasOf(self).GetOverrideSorting() ? 1 : 0;
}

void InternalCalls::Canvas_set_overrideSorting(ScriptingObjectPtr self, ScriptingBool value)
{
    // Any nonzero value counts as true, not just 1.
    CanvasOf(self).SetOverrideSorting(value != 0);
}

int32_t InternalCalls::Canvas_get_sortingOrder(ScriptingObjectPtr self)
{
    return CanvasOf(self).GetSortingOrder();
}

void InternalCalls::Canvas_set_sortingOrder(ScriptingObjectPtr self, int32_t value)
{
    CanvasOf(self).SetSortingOrder(value);
}

int32_t InternalCalls::Canvas_get_targetDisplay(ScriptingObjectPtr self)
{
    // The cast keeps the low eight bits and widens them without a sign, so the result lies between
    // 0 and 255: a value of -1 would read as 255.
    return static_cast<uint8_t>(CanvasOf(self).GetTargetDisplay());
}

int32_t InternalCalls::Canvas_get_sortingLayerID(ScriptingObjectPtr self)
{
    return CanvasOf(self).GetSortingLayerID();
}

void InternalCalls::Canvas_set_sortingLayerID(ScriptingObjectPtr self, int32_t value)
{
    CanvasOf(self).SetSortingLayerID(value);
}

int32_t InternalCalls::Canvas_get_additionalShaderChannels(ScriptingObjectPtr self)
{
    return CanvasOf(self).GetAdditionalShaderChannels();
}

void InternalCalls::Canvas_set_additionalShaderChannels(ScriptingObjectPtr self, int32_t value)
{
    CanvasOf(self).SetAdditionalShaderChannels(value);
}

ScriptingObjectPtr InternalCalls::Canvas_get_rootCanvas(ScriptingObjectPtr self)
{
    // GetRootCanvas returns a reference, so there is always a canvas to wrap here.
    return GetOrCreateScriptingWrapper(&CanvasOf(self).GetRootCanvas());
}

ScriptingObjectPtr InternalCalls::Canvas_get_worldCamera(ScriptingObjectPtr self)
{
    // The camera is taken from the root canvas and not from this one, so a nested canvas reports
    // the camera its root uses.
    return GetOrCreateScriptingWrapper(CanvasOf(self).GetRootCanvas().GetCamera());
}

ScriptingObjectPtr InternalCalls::Canvas_GetDefaultCanvasMaterial()
{
    // A static call: the material belongs to no single canvas, so there is no wrapper to resolve
    // first.
    return GetOrCreateScriptingWrapper(Canvas::GetDefaultCanvasMaterial());
}

ScriptingObjectPtr InternalCalls::Canvas_GetETC1SupportedCanvasMaterial()
{
    return GetOrCreateScriptingWrapper(Canvas::GetETC1SupportedCanvasMaterial());
}

float InternalCalls::CanvasGroup_get_alpha(ScriptingObjectPtr self)
{
    return GroupOf(self).GetAlpha();
}

void InternalCalls::CanvasGroup_set_alpha(ScriptingObjectPtr self, float value)
{
    // No clamping to the 0 to 1 range happens here; the group receives the number as given.
    GroupOf(self).SetAlpha(value);
}

ScriptingBool InternalCalls::CanvasGroup_get_interactable(ScriptingObjectPtr self)
{
    return GroupOf(self).GetInteractable() ? 1 : 0;
}

ScriptingBool InternalCalls::CanvasGroup_get_blocksRaycasts(ScriptingObjectPtr self)
{
    return GroupOf(self).GetBlocksRaycasts() ? 1 : 0;
}

ScriptingBool InternalCalls::CanvasGroup_get_ignoreParentGroups(ScriptingObjectPtr self)
{
    return GroupOf(self).GetIgnoreParentGroups() ? 1 : 0;
}

// The player has no profiler: samples and markers are dropped.
void InternalCalls::UISystemProfilerApi_BeginSample(int32_t)
{
}

// Begin and end both do nothing, so unpaired or nested samples have no effect.
void InternalCalls::UISystemProfilerApi_EndSample(int32_t)
{
}

// The name still goes through the UTF-8 conversion, but no marker is stored and the object is
// ignored.
void InternalCalls::UISystemProfilerApi_AddMarker(ScriptingStringPtr name, ScriptingObjectPtr)
{
    (void)scripting_string_to_utf8(name);
}
