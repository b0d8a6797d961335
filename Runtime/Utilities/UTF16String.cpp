/*
 * Holds UTF-16 text either in a buffer of its own or as a view of units kept elsewhere. Each way
 * of setting the content first passes through FreeOwned, which releases only an owned buffer and
 * resets the fields, so a failure later on leaves an empty string.
 */
#include "Runtime/Utilities/UTF16String.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/UTF8.h"

UTF16String::UTF16String(MemLabelId memLabel) : data(nullptr), length(0), owns(false), label(memLabel)
{
}

UTF16String::UTF16String(const char* utf8, MemLabelId memLabel) : UTF16String(memLabel)
{
    if (utf8 != nullptr)
        Assign(utf8, std::strlen(utf8));
}

UTF16String::UTF16String(const UTF16String& other) : UTF16String(other, other.label)
{
}

UTF16String::UTF16String(const UTF16String& other, MemLabelId memLabel) : UTF16String(memLabel)
{
    // Copying a view gives an owning string, so the copy no longer depends on the viewed units.
    CopyFrom(other);
}

UTF16String::~UTF16String()
{
    FreeOwned();
}

void UTF16String::FreeOwned()
{
    if (owns && data != nullptr)
        FreeWithLabel(data, label);
    SetEmpty();
}

void UTF16String::SetEmpty()
{
    data = nullptr;
    length = 0;
    owns = false;
}

void UTF16String::CopyFrom(const UTF16String& other)
{
    // Without this test, self-assignment would free the units it is about to copy.
    if (&other == this)
        return;
    FreeOwned();
    if (other.length <= 0 || other.data == nullptr)
        return;
    const size_t bytes = static_cast<size_t>(other.length) * sizeof(uint16_t);
    data = static_cast<uint16_t*>(MallocWithLabel(bytes, label, 16, __FILE__, __LINE__));
    if (data == nullptr)
        return;
    std::memcpy(data, other.data, bytes);
    length = other.length;
    owns = true;
}

void UTF16String::Assign(const char* utf8, size_t byteLength)
{
    FreeOwned();
    if (utf8 == nullptr || byteLength == 0)
        return;
    // One unit per input byte is the worst case: the converter never writes surrogate pairs.
    data = static_cast<uint16_t*>(MallocWithLabel(byteLength * sizeof(uint16_t), label, 16, __FILE__, __LINE__));
    if (data == nullptr)
        return;
    // Set before the conversion so that FreeOwned releases the buffer if the conversion fails or
    // yields nothing.
    owns = true;
    size_t count = 0;
    if (!ConvertUTF8toUTF16(utf8, byteLength, data, count) || count == 0)
    {
        FreeOwned();
        return;
    }
    length = static_cast<int32_t>(count);
}

void UTF16String::SetView(const uint16_t* units, int32_t unitCount)
{
    FreeOwned();
    if (units == nullptr || unitCount <= 0)
        return;
    // The record type is shared with owning strings; a view is never written through.
    data = const_cast<uint16_t*>(units);
    // owns stays false after FreeOwned, so the viewed units are never freed here and must outlive
    // the view.
    length = unitCount;
}
