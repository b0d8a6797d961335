#pragma once
#include "VuruzEngine/CoreModule/RectTransform.h"

// A layout component's own rect transform, kept in cache and looked up again once it compares
// equal to null; null when the component's transform is a plain one.
VuruzEngine_RectTransform* LayoutRectOf(const void* component, VuruzEngine_RectTransform*& cache);
