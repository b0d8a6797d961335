#include "Runtime/Profiler/ProfilerCategory.h"

namespace
{
constexpr uint32_t PackColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (r << 24) | (g << 16) | (b << 8) | a;
}

// Constant data: categories are readable before any static initialiser has run.
constexpr ProfilerCategoryInfo kCategories[kProfilerCategoryCount] = {
#define PROFILER_CATEGORY(identifier, name, r, g, b, a) {name, PackColor(r, g, b, a), {r, g, b, a}},
#include "Runtime/Profiler/ProfilerCategories.inc"
#undef PROFILER_CATEGORY
};
} // namespace

const ProfilerCategoryInfo* GetProfilerCategoryInfo(uint16_t index)
{
    // Indices come from marker records and plug-in requests; never read past the table.
    if (index >= kProfilerCategoryCount)
        return nullptr;
    return &kCategories[index];
}

const char* GetProfilerCategoryName(uint16_t index)
{
    const ProfilerCategoryInfo* info = GetProfilerCategoryInfo(index);
    return info != nullptr ? info->name : nullptr;
}

ProfilerCategoryColor GetProfilerCategoryColor(uint16_t index)
{
    const ProfilerCategoryInfo* info = GetProfilerCategoryInfo(index);
    return info != nullptr ? info->color : ProfilerCategoryColor{0, 0, 0, 0};
}
