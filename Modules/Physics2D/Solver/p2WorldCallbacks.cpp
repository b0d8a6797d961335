/*
 * Gives the group-and-mask rule that applies unless ShouldCollide is overridden, plus the two
 * shared default objects.
 */
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"

p2ContactFilter p2_defaultFilter;
p2ContactListener p2_defaultListener;

bool p2ContactFilter::ShouldCollide(p2Fixture* fixtureA, p2Fixture* fixtureB)
{
    const p2Filter& filterA = fixtureA->GetFilterData();
    const p2Filter& filterB = fixtureB->GetFilterData();
    // Groups 3 and 3 collide, -3 and -3 do not; 0 or unequal groups leave it to the masks.
    if (filterA.groupIndex == filterB.groupIndex && filterA.groupIndex != 0)
        return filterA.groupIndex > 0;
    return (filterA.maskBits & filterB.categoryBits) != 0 && (filterA.categoryBits & filterB.maskBits) != 0;
}
