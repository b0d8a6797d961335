#pragma once
#include <cstddef>
#include <cstdint>

class Object;

// Room in the instance-ID map for `count` more objects and in each type's set for its share, so that
// registering a whole load rebuilds each table at most once. countsByTypeIndex holds one count per
// runtime type index below typeIndexEnd. Under the object-creation lock.
void ReserveObjectRegistrationsNoLock(size_t count, const uint32_t* countsByTypeIndex, uint32_t typeIndexEnd);
// Registration of an object whose ID and runtime type index were set when it was made and are given
// here: the entries are made without reading the object. Under the object-creation lock.
void RegisterNotedObjectNoLock(Object* object, int32_t instanceID, uint32_t typeIndex);
// The same ask ahead as InstanceIDToObjectMap::PrefetchRegistration, less the object itself.
void PrefetchNotedRegistration(int32_t instanceID, uint32_t typeIndex, const Object* object);
