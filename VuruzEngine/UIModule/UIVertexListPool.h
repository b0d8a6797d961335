#pragma once
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"

// The list pool of UI vertices, which the mesh effects use to rebuild a vertex stream. It lives here
// because the vertex type belongs to the text-rendering module.
extern template struct PooledList<VuruzEngine_UIVertex>;
