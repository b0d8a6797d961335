#pragma once
#include <cstdint>
#include "Runtime/Math/Vector2.h"

class Collider2D;
class Rigidbody2D;
class p2Contact;
class p2Fixture;

// One solver contact of a collider pair, as the step reported it (normal from the other collider
// towards the collider; relative velocity of the other body minus the collider's).
struct Contact2D
{
    bool enabled;
    p2Contact* contact;
    p2Fixture* fixture;
    p2Fixture* otherFixture;
    int32_t childIndex;
    int32_t otherChildIndex;
    int32_t stepStamp;
    int32_t pointCount;
    Vector2f normal;
    Vector2f points[2];
    Vector2f relativeVelocities[2];
    float separations[2];
    float normalImpulses[2];
    float tangentImpulses[2];
};

enum ContactPairState2D : int32_t
{
    kContactEntered = 1,
    kContactExited = 2,
    kContactEnteredAndExited = 3,
    kContactStaying = 4,
};

// Everything known of two touching colliders; the collider has the lower instance ID.
struct ContactPair2D
{
    static constexpr int kMaxContacts = 32;

    Contact2D contacts[kMaxContacts];
    int32_t contactCount;
    int32_t state;
    int32_t referenceCount;
    Collider2D* collider;
    Collider2D* otherCollider;
    Rigidbody2D* rigidbody;
    Rigidbody2D* otherRigidbody;
    Collider2D* receiver;
    // Instance IDs of the two colliders and their rigid bodies, so that a message whose receiver was
    // destroyed during a delivery can be recognised and dropped.
    int32_t colliderID;
    int32_t otherColliderID;
    int32_t rigidbodyID;
    int32_t otherRigidbodyID;
    uint64_t key;
    bool enabled;
    bool trigger;
    bool rebuild;
    bool swapped;
};
