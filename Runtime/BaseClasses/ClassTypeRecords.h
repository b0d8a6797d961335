#pragma once
#include "Runtime/BaseClasses/Type.h"

// The static type record of every native class of the build and of the message pseudo-types,
// generated from NativeClassList.inc and PseudoTypeList.inc. A class's GetType returns its record
// here (TypeRecords::GameObject for GameObject); the pseudo-types are TypeRecords::PseudoType_int
// and so on. Records start as placeholders and are filled by RegisterNativeClassesByModule.
namespace TypeRecords
{
extern Vuruz::Type Object;
#define NATIVE_CLASS(module, name, ns, id, base, flags, attributes) extern Vuruz::Type name;
#include "Runtime/BaseClasses/NativeClassList.inc"
#undef NATIVE_CLASS
#define PSEUDO_TYPE(name, id) extern Vuruz::Type PseudoType_##name;
#include "Runtime/BaseClasses/PseudoTypeList.inc"
#undef PSEUDO_TYPE
} // namespace TypeRecords
