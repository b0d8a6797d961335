#pragma once
#include <cstdint>

// Counts the changes of entries the instance-ID map already held: removals, and an ID given to
// another object. Entering new IDs does not count. Code that registered a set of objects can tell
// from an unchanged count that the map still holds each of them under its ID, without looking every
// ID up again.
uint32_t GetInstanceIDMapChangeCount();
