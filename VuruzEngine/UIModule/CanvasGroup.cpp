/*
 * Forwards the canvas group's alpha and interaction switches to engine internal calls and
 * registers the class with the scripting runtime. No value is cached here, so each read asks the
 * engine again. The raycast test answers from the blocking switch, and the interface entry in the
 * registration lets a caller reach it as a raycast filter.
 */
#include "VuruzEngine/UIModule/CanvasGroup.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/UIModule/UIModuleImage.h"

namespace
{
ScriptingObjectPtr Self(VuruzEngine_CanvasGroup* self)
{
    return reinterpret_cast<ScriptingObjectPtr>(self);
}
} // namespace

float CanvasGroup_get_alpha(VuruzEngine_CanvasGroup* self)
{
    return Binding::CanvasGroup_get_alpha::Call(Self(self));
}

void CanvasGroup_set_alpha(VuruzEngine_CanvasGroup* self, float value)
{
    Binding::CanvasGroup_set_alpha::Call(Self(self), value);
}

bool CanvasGroup_get_interactable(VuruzEngine_CanvasGroup* self)
{
    // The binding's result is compared with zero, so any nonzero answer becomes true.
    return Binding::CanvasGroup_get_interactable::Call(Self(self)) != 0;
}

bool CanvasGroup_get_blocksRaycasts(VuruzEngine_CanvasGroup* self)
{
    return Binding::CanvasGroup_get_blocksRaycasts::Call(Self(self)) != 0;
}

bool CanvasGroup_get_ignoreParentGroups(VuruzEngine_CanvasGroup* self)
{
    return Binding::CanvasGroup_get_ignoreParentGroups::Call(Self(self)) != 0;
}

// Point and camera stay unnamed because the answer does not depend on them; they remain in the
// signature to match the interface's method.
bool CanvasGroup_IsRaycastLocationValid(VuruzEngine_CanvasGroup* self, VuruzEngine_Vector2, VuruzEngine_Camera*)
{
    return CanvasGroup_get_blocksRaycasts(self);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_CanvasGroup, VUZ_UI_MODULE_IMAGE, "VuruzEngine", "CanvasGroup",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic | kTypeAttrSealed)
    builder.Interface("VuruzEngine.ICanvasRaycastFilter");
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_alpha", CanvasGroup_get_alpha, "System.Single", "", kProperty);
    VO2ROD_METHOD("set_alpha", CanvasGroup_set_alpha, "System.Void", "System.Single", kProperty);
    VO2ROD_METHOD("get_interactable", CanvasGroup_get_interactable, "System.Boolean", "", kProperty);
    VO2ROD_METHOD("get_blocksRaycasts", CanvasGroup_get_blocksRaycasts, "System.Boolean", "", kProperty);
    VO2ROD_METHOD("get_ignoreParentGroups", CanvasGroup_get_ignoreParentGroups, "System.Boolean", "", kProperty);
    // Virtual, unlike the accessors above, because it implements the interface's method; its name
    // and parameter types repeat the interface's declaration.
    VO2ROD_METHOD("IsRaycastLocationValid", CanvasGroup_IsRaycastLocationValid, "System.Boolean",
                  "VuruzEngine.Vector2,VuruzEngine.Camera", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
