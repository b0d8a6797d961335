#pragma once
#include <cstdint>
#include "Runtime/Math/Vector2.h"

struct ScriptingArray;

// One contact point as the receiving collider sees it.
struct CollisionPoint2D
{
    Vector2f point;
    Vector2f normal;
    Vector2f relativeVelocity;
    float separation;
    float normalImpulse;
    float tangentImpulse;
};

// One managed ContactPoint2D as the engine writes it into the points array of a managed Collision2D.
struct ScriptingContactPoint2D
{
    CollisionPoint2D contact;
    int32_t collider;
    int32_t otherCollider;
    int32_t rigidbody;
    int32_t otherRigidbody;
    int32_t enabled;
};
static_assert(sizeof(ScriptingContactPoint2D) == 56, "managed contact points are copied as one block");

// The record of a managed Collision2D, right after its object header.
struct ScriptingCollision2D
{
    int32_t collider;
    int32_t otherCollider;
    int32_t rigidbody;
    int32_t otherRigidbody;
    Vector2f relativeVelocity;
    int32_t enabled;
    int32_t contactCount;
    ScriptingArray* reusedContacts;
    ScriptingArray* contacts;
};
