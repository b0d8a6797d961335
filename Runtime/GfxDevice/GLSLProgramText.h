#pragma once
#include <cstddef>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/CoreStringRef.h"

// Text helpers of the OpenGL ES program builder. Inputs come from shader assets, so every helper takes
// an explicit length and never reads outside it (the texts need not be NUL-terminated).

// Concatenation, in source order, of the bodies of every "#ifdef <keyword>" section of `source` (from just
// after the keyword to just before the matching "#endif"). When `remainder` is given it receives the source
// with those sections cut out (the whole source when there is none).
core::string ExtractIfdefSection(core::string_ref keyword, core::string_ref source, core::string* remainder = nullptr);

// Splits the name of a uniform that belongs to an array of structs ("lights[2].color", "boneArray.weight").
// False when the name is no such member. True otherwise; then either `error` is set (nested arrays, an index
// that is not a number) or the other outputs are.
bool ParseStructArrayParameterName(core::string_ref name, core::string& arrayName, core::string& memberName, int& index,
                                   core::string& error);

// True for an array uniform: the name ends with "[0]" (also reported through `endsWithFirstElement`) or
// the array size is above 1.
bool IsArrayParameterName(const char* name, size_t length, int arraySize, bool& endsWithFirstElement);
