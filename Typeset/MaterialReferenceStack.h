#pragma once
#include "Typeset/MaterialReference.h"
#include "VuruzEngine/CoreModule/TagStack.h"

// The font and material tags' stack: the generic tag stack over the text engine's own record.
extern template struct TagStackOps<Typeset_MaterialReference>;
