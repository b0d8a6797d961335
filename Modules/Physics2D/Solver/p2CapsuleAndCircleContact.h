/*
 * Declares the contact between a capsule and a circle; Create and Destroy work as a pair on the
 * same block allocator.
 */
#pragma once
#include "Modules/Physics2D/Solver/p2Contact.h"

class p2CapsuleAndCircleContact : public p2Contact
{
public:
    static p2Contact* Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator);
    static void Destroy(p2Contact* contact, p2BlockAllocator* allocator) { DestroyOf(contact, allocator); }

    p2CapsuleAndCircleContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB);
    /* Fills the manifold from the two fixtures' shapes under the given transforms. */
    void Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB) override;
};
