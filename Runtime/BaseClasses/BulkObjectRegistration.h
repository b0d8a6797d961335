#pragma once
#include <cstddef>
#include <cstdint>

// Room in the instance-ID map for `count` more objects and in each type's set for its share, so that
// registering a whole load rebuilds each table at most once. countsByTypeIndex holds one count per
// runtime type index below typeIndexEnd. Under the object-creation lock.
void ReserveObjectRegistrationsNoLock(size_t count, const uint32_t* countsByTypeIndex, uint32_t typeIndexEnd);
