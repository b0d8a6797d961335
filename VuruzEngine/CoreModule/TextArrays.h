#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedObjects.h"

// The static class that holds the generic method.
struct Typeset_TextArrays
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(Typeset_TextArrays);

// Typeset's array growth, one generic method in three forms: the rule by which the text engine grows
// its per-character, per-line and buffer arrays. Resizing keeps the elements and stores the new
// array back through the reference.
template <typename T>
struct TextArrays
{
    // Next power of two of length + 1, with no upper limit. Raises NullReferenceException for no array.
    static void Grow(ScriptingArray** array);
    // To the rounded size; a null array is created at that length.
    static void ResizeTo(ScriptingArray** array, int32_t size);
    // Rounded only when asked; the same length leaves the same array in place. Raises
    // NullReferenceException for no array.
    static void ResizeRounded(ScriptingArray** array, int32_t size, bool rounded);
};

// Powers of two up to 1024, then 256-element steps: few reallocations while bounding the waste.
int32_t TextArrays_RoundedSize(int32_t size);

extern template struct TextArrays<int32_t>;
extern template struct TextArrays<ScriptingObject*>;
