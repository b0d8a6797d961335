#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

class Object;

// Whether the object's managed class is the given class or derives from it. A script host (a
// behaviour) answers with its script's class; any other object with the managed class registered
// for its native type. False when either class is missing.
bool IsObjectOfManagedClass(Object* object, ScriptingClassPtr managedClass);
