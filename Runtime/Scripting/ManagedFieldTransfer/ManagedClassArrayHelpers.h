#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/SerializationCommand.h"

// Arrays and lists whose elements are serializable classes or structures, shared by every transfer
// kind and the JSON transfer.

// Makes the slot hold an array of exactly count elements of the class: an array of another length is
// replaced by a new one (its elements are not carried over).
void ResizeClassArraySlot(ManagedArraySlot& slot, ScriptingClassPtr elementClass, int32_t count);

// The context of element index of an array of classes: a structure element in place, a class
// element as its own owner, a null one first replaced by a new constructed instance stored into the
// array.
TransferCommandContext MakeClassElementContext(const TransferCommandContext& owner, ScriptingArrayPtr array,
                                               ScriptingClassPtr elementClass, uint32_t index);
