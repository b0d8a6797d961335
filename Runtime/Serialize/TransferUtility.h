#pragma once
#include <cstdint>
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

class Object;
class TypeTree;

// Resets the tree to a single root and fills it with the object's type-tree generation, with
// field byte offsets taken relative to the object (native size: its type's instance size) and to
// its managed instance when it has one.
void GenerateTypeTree(Object& object, TypeTree& tree, TransferInstructionFlags flags);

// Scripting fills this in: the managed instance of an object whose type carries one, and that
// instance's size. False when the object has none.
typedef bool (*ManagedInstanceFunction)(Object& object, const void** base, int32_t* size);
void SetManagedInstanceFunction(ManagedInstanceFunction function);
