#pragma once
#include "Modules/Physics2D/ContactFilter.h"

class Collider2D;
class p2Fixture;

// The fixture tests the queries share: triggers, layer mask and depth range.
bool PassesTriggerLayerAndDepth2D(const ContactFilter& filter, const p2Fixture& fixture, const Collider2D& collider);
// World z of the collider's transform.
float ColliderDepth2D(const Collider2D& collider);
