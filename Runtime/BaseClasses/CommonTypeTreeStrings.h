#pragma once
#include <cstddef>
#include <cstdint>

// The common type-tree strings of the serialized format, as one static block of NUL-ended texts
// (type names such as "Transform", field names such as "m_Name") that starts with "AABB" and ends
// with an empty text. Type trees refer to them by offset; constant strings point into the block.
constexpr size_t kCommonTypeTreeStringsSize = 1153;
extern const char CommonTypeTreeStrings[];

// True for any address inside the block, also one in the middle of a text.
inline bool IsCommonTypeTreeString(const char* text)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(text);
    const uintptr_t begin = reinterpret_cast<uintptr_t>(CommonTypeTreeStrings);
    return address >= begin && address < begin + kCommonTypeTreeStringsSize;
}

// The block's final byte: the empty text that empty constant strings share.
inline const char* GetCommonTypeTreeEmptyString()
{
    return CommonTypeTreeStrings + kCommonTypeTreeStringsSize - 1;
}
