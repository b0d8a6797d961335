#pragma once
#include "Runtime/Geometry/AABB.h"

class GameObject;
class Renderer;

// The local bounds of the game object's first renderer, in the space of that renderer's transform (the
// static-batch root's for a batched renderer). False, with zero bounds, without a renderer or when its
// local bounds are empty.
bool GetRendererBoundsInTransformSpace(GameObject* gameObject, AABB& outBounds);
// Zero bounds for no renderer.
AABB GetRendererWorldBoundsOrZero(Renderer* renderer);
