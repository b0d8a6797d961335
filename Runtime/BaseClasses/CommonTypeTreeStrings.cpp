#include "Runtime/BaseClasses/CommonTypeTreeStrings.h"

// Adjacent literals join after escapes are read, so "\0" never swallows the next text's first
// character. The literal's own terminator is one byte past the block and not part of it.
const char CommonTypeTreeStrings[kCommonTypeTreeStringsSize + 1] =
#define COMMON_STRING(offset, text) text "\0"
#include "Runtime/BaseClasses/CommonTypeTreeStrings.inc"
#undef COMMON_STRING
    ;

namespace
{
struct CommonStringRow
{
    size_t offset;
    size_t length;
};

constexpr CommonStringRow kRows[] = {
#define COMMON_STRING(offset, text) {offset, sizeof(text) - 1},
#include "Runtime/BaseClasses/CommonTypeTreeStrings.inc"
#undef COMMON_STRING
};

// The offsets in the list are the ones files store; they must agree with the packed block.
constexpr bool OffsetsMatchLayout()
{
    size_t position = 0;
    for (const CommonStringRow& row : kRows)
    {
        if (row.offset != position)
            return false;
        position += row.length + 1;
    }
    return position == kCommonTypeTreeStringsSize;
}
static_assert(OffsetsMatchLayout(), "common string offsets disagree with the buffer");
} // namespace
