#pragma once
#include "Runtime/BaseClasses/IIMGUI.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class GUIState;

namespace IMGUIBindings
{
// The GUI core and the current display's state: null, with state null, while either is missing,
// and the call then does nothing.
inline IIMGUI* CurrentGUI(GUIState*& state)
{
    IIMGUI* gui = GetIIMGUI();
    state = gui != nullptr ? gui->GetGUIState() : nullptr;
    return state != nullptr ? gui : nullptr;
}

// Vector2 and Rect as they cross the call: the managed and native layouts agree.
inline Vector2f VectorArg(const void* vector)
{
    return *static_cast<const Vector2f*>(vector);
}
inline void StoreVector(void* out, const Vector2f& value)
{
    *static_cast<Vector2f*>(out) = value;
}
inline const Rectf& RectArg(const void* rect)
{
    return *static_cast<const Rectf*>(rect);
}
} // namespace IMGUIBindings
