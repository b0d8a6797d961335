#pragma once
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/GameCode/TempRemapTable.h"

class Object;
class Transform;

// Copies an object: a game object with its whole transform subtree and every component in it; a
// component through its game object's subtree (returning the copy of that component); anything else
// alone. References among the copies are redirected to the copies, references outside stay. The
// result's name gets "(Clone)" appended, and all copies are woken together at the end.
// Main thread. A null source is refused with an error and gives null.
Object* CloneObject(Object* source);
// A persistent parent is refused with an error; the copy is then made without a parent.
Object* CloneObjectWithParent(Object* source, Transform* parent, bool worldPositionStays);
// The copy's root is placed at the world position and rotation.
Object* InstantiateObject(Object* source, const Vector3f& position, const Quaternionf& rotation);
Object* InstantiateObjectWithParent(Object* source, Transform* parent, const Vector3f& position,
                                    const Quaternionf& rotation);

// The steps, for engine code that needs them apart.
Object* CloneObjectImpl(Object* source, Transform* parent, TempRemapTable& table);
// True when the source's transform subtree was copied (the game objects' and plain transforms'
// data with it); false when the source was produced alone.
bool CollectAndProduceClones(Object* source, Transform* parent, TempRemapTable& table);
void CloneGameObjectHierarchy(Transform& root, Transform* parent, TempRemapTable& table);
Object* ProduceClone(Object& object);
void AwakeAndActivateClones(Object*& result, const TempRemapTable& table);
void CopyWorldPose(Object* source, Object* clone);

// The scripting host's part of producing a copy of a script component: make the copy use the
// source's script before any data reaches it. Installed at its start-up; without it the copy is
// given the source's script through its reference, which builds its instance.
typedef void (*SetScriptFromReferenceFunction)(Object& clone, Object& source);
void SetCloneScriptFromReferenceFunction(SetScriptFromReferenceFunction function);
