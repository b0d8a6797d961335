#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

// A small owning (or viewing) buffer of UTF-16 units: GUI texts and other native records hold their text
// this way, so the field order and sizes are fixed.
class UTF16String
{
public:
    uint16_t* data;   // null when empty
    int32_t length;   // code units
    bool owns;        // data was allocated by this object, under label
    MemLabelId label;

    explicit UTF16String(MemLabelId memLabel = kMemUTF16String);
    // Converts; empty or ill-formed UTF-8 gives an empty string.
    explicit UTF16String(const char* utf8, MemLabelId memLabel = kMemUTF16String);
    UTF16String(const UTF16String& other);
    UTF16String(const UTF16String& other, MemLabelId memLabel);
    ~UTF16String();

    UTF16String& operator=(const UTF16String& other)
    {
        CopyFrom(other);
        return *this;
    }

    // Frees the own buffer, then copies the other's units into a new buffer under this string's label.
    void CopyFrom(const UTF16String& other);
    void Assign(const char* utf8, size_t byteLength);
    // Looks at units owned elsewhere (a managed string's characters); nothing is copied.
    void SetView(const uint16_t* units, int32_t unitCount);

private:
    void FreeOwned();
    void SetEmpty();
};
