#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"
#include "Runtime/Math/Vector3.h"

class Collider;
class Rigidbody;
struct ContactRecord;

// One managed ContactPoint as the engine writes it: the point as the receiving side sees it.
struct ScriptingContactPoint
{
    Vector3f m_Point;
    Vector3f m_Normal;
    int32_t m_ThisCollider;
    int32_t m_OtherCollider;
    float m_Separation;
};
static_assert(sizeof(ScriptingContactPoint) == 36, "managed contact points are filled as one block");

// What a collision message tells the side the record is being delivered to (its perspective): the
// other side's body and collider, and the velocity of the other side relative to this one.
struct CollisionView
{
    Rigidbody* m_Body;
    Collider* m_Collider;
    Vector3f m_Impulse;
    Vector3f m_RelativeVelocity;
};
CollisionView ReadCollisionView(const ContactRecord& record);
// Point i of the record as the receiving side sees it: the normal points into this side.
ScriptingContactPoint ReadContactPoint(const ContactRecord& record, size_t index);

// The managed Collision of the record's current perspective; null without the managed classes.
// With the manager's reuse setting one object and one array are refilled for every message.
ScriptingObjectPtr CreateCollisionScriptObject(const ContactRecord& record);
// The reused object and array go (kit shutdown, domain unload).
void ReleaseCollisionScriptObjects();
