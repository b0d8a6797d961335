#pragma once

class ShapeModule;
struct ShapeBatchContext;

// Sphere, hemisphere, cone, cone volume, circle and donut around the arc, the single-sided edge
// along the radius, each in the mode of its parameter: random, loop, ping-pong or burst spread.
void PlaceArcShape(const ShapeModule& module, const ShapeBatchContext& context);
