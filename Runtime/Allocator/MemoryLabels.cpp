/*
 * Builds the label name table from the same list as the enum, so an identifier indexes its own
 * name.
 */
#include "Runtime/Allocator/MemoryLabels.h"

static const char* const kMemLabelNames[kMemLabelCount] = {
#define DO_LABEL(name, text) text,
#include "Runtime/Allocator/MemoryLabels.inc"
#undef DO_LABEL
};

const char* GetMemLabelName(MemLabelId label)
{
    if (label.identifier < 0 || label.identifier >= kMemLabelCount)
        return "Custom";
    return kMemLabelNames[label.identifier];
}
