#pragma once
#include <cstdint>

// The layout fields of RectTransform that clips animate ("m_AnchoredPosition.x", "m_SizeDelta.y",
// "m_LocalPosition.z" ...), written through the rect transform's setters so that its layout follows,
// registered with the animation module under binding kind 28. The animation module hands these to
// RectTransform's class set-up and clean-up when it loads; without the module nothing is registered.
// Registering twice keeps the first binding. Main thread.
constexpr int32_t kRectTransformAnimationBindingKind = 28;

void RegisterRectTransformAnimationBinding();
void UnregisterRectTransformAnimationBinding();
