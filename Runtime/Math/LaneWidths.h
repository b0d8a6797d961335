#pragma once
#include "Runtime/Math/Lanes4.h"

// Vectors of eight and sixteen lanes beside Lane4's, for loops written once for every width and built
// for the widths the processor has.
typedef float Lane8f __attribute__((vector_size(32)));
typedef uint32_t Lane8u __attribute__((vector_size(32)));
typedef int32_t Lane8i __attribute__((vector_size(32)));
typedef float Lane16f __attribute__((vector_size(64)));
typedef uint32_t Lane16u __attribute__((vector_size(64)));
typedef int32_t Lane16i __attribute__((vector_size(64)));

// The float, word and signed word vectors of one width.
template <int N> struct LaneTypes;
template <> struct LaneTypes<4>
{
    typedef Lane4f F;
    typedef Lane4u U;
    typedef Lane4i I;
};
template <> struct LaneTypes<8>
{
    typedef Lane8f F;
    typedef Lane8u U;
    typedef Lane8i I;
};
template <> struct LaneTypes<16>
{
    typedef Lane16f F;
    typedef Lane16u U;
    typedef Lane16i I;
};
