#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderNode.h"

class BaseRenderer;
class PageAllocatorCursor;

// The common part of every renderer's node: matrices, bounds and the renderer's render data, the
// layer and lodFade; the type-specific fields and the probe data cleared to their defaults.
void FillRenderNodeBasicData(const BaseRenderer& renderer, RenderNode& node, float lodFade);
// Count 0 or 1: the single sheet (or null); more: an array of count records in the cursor's pages.
// Raises each sheet's count. False when the pages are exhausted (the node then holds no sheet).
bool FillRenderNodePropertySheets(const ShaderPropertySheet* const* sheets, int32_t count, PageAllocatorCursor& pages,
                                  RenderNode& node);
// materialCount and the material records in the cursor's pages.
bool FillRenderNodeMaterialData(const BaseRenderer& renderer, PageAllocatorCursor& pages, RenderNode& node);
