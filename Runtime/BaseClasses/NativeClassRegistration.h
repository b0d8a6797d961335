#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Type.h"

// What a class's own unit adds to its row of the generated class list: the list holds the constant
// data (name, namespace, persistent ID, base, flags, attributes, module); the unit that implements
// the class supplies its factory, size and life-cycle callbacks. Until then a concrete class is
// registered with a null factory and size 0, and Produce refuses it.
struct NativeClassHooks
{
    ObjectFactoryFunction factory;
    int32_t size;
    TypeCallbackFunction initCallback;
    TypeCallbackFunction postInitCallback;
    TypeCallbackFunction cleanupCallback;
};

// Call before RegisterNativeClassesByModule (a static-init node of the class's unit is the usual
// place). False when the record is not one of the generated list's.
bool SetNativeClassHooks(const Vuruz::Type& record, const NativeClassHooks& hooks);
// The hooks a record holds now (all empty for a record not of the list), so that a stand-in can be
// swapped in and the class's own put back.
NativeClassHooks GetNativeClassHooks(const Vuruz::Type& record);

// Registers the twelve pseudo-types, then the 92 classes of the build, each with its module name.
// The engine start-up calls it once, before TypeManager::InitializeAllTypes.
void RegisterNativeClassesByModule();

// Number of rows of the generated class list.
int GetNativeClassCount();

// Factory of every abstract class: abstract classes are never produced.
Object* AbstractClassFactory(MemLabelId label, ObjectCreationMode mode);
