/*
 * Holds the single explicit instantiation of the tag stack operations for material references,
 * which the header declares extern.
 */
#include "Typeset/MaterialReferenceStack.h"
#include "VuruzEngine/CoreModule/TagStackOps.inl"

template struct TagStackOps<Typeset_MaterialReference>;
