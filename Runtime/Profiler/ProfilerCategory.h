#pragma once
#include <cstdint>

// Index of a profiler category; marker records keep it as a 16-bit number.
enum ProfilerCategoryIndex : uint16_t
{
#define PROFILER_CATEGORY(identifier, name, r, g, b, a) kProfilerCategory##identifier,
#include "Runtime/Profiler/ProfilerCategories.inc"
#undef PROFILER_CATEGORY
    kProfilerCategoryCount
};

static_assert(kProfilerCategoryCount == 29, "the category table has 29 entries");

struct ProfilerCategoryColor
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};

// The colour is kept both as 0xRRGGBBAA (what plug-ins receive) and as bytes (what the accessors answer).
struct ProfilerCategoryInfo
{
    const char* name;
    uint32_t colorValue;
    ProfilerCategoryColor color;
};

// Null for an index outside the table.
const ProfilerCategoryInfo* GetProfilerCategoryInfo(uint16_t index);
// Null for an index outside the table.
const char* GetProfilerCategoryName(uint16_t index);
// All zero for an index outside the table.
ProfilerCategoryColor GetProfilerCategoryColor(uint16_t index);
