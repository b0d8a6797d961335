#pragma once
#include <cstdint>

class ShapeModule;
struct ShapeBatchContext;

// Places the batch on the acquired mesh or sprite geometry by vertex, edge or triangle; false, placing
// nothing, when no geometry is held or it has no emission element. The module's sequential counter is
// the caller's to advance.
bool PlaceMeshShape(ShapeModule& module, const ShapeBatchContext& context);
