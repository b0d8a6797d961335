#include "Runtime/BaseClasses/ConstantString.h"
#include <atomic>
#include <cstring>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/CommonTypeTreeStrings.h"
#include "Runtime/BaseClasses/ConstantStringTable.h"

namespace
{
struct HeapTextHeader
{
    std::atomic<int32_t> refCount;
    int32_t label;
};
static_assert(sizeof(HeapTextHeader) == ConstantString::kHeaderSize, "the header is {Int32 count, Int32 label}");
static_assert(sizeof(std::atomic<int32_t>) == 4 && std::atomic<int32_t>::is_always_lock_free,
              "the count is a plain 32-bit word");

constexpr size_t kHeapTextAlignment = 16;

HeapTextHeader* HeaderOf(const char* text)
{
    return reinterpret_cast<HeapTextHeader*>(const_cast<char*>(text) - ConstantString::kHeaderSize);
}

bool IsCountedText(const char* text)
{
    return text != nullptr && !IsCommonTypeTreeString(text);
}

const char* FindStaticCopy(const char* text, size_t length)
{
    if (const ConstantStringTable* table = GetConstantStringTable())
        return table->Find(text, length);
    // Before the table exists only a pointer into the block itself can be recognised; anything
    // else gets a heap copy, which is still a correct constant string.
    if (IsCommonTypeTreeString(text) && std::memchr(text, 0, length) == nullptr && text[length] == '\0')
        return text;
    return nullptr;
}
} // namespace

ConstantString::ConstantString() : m_Buffer(GetCommonTypeTreeEmptyString()) {}

ConstantString::ConstantString(const char* text, MemLabelId label) : m_Buffer(GetCommonTypeTreeEmptyString())
{
    AssignText(text, label);
}

ConstantString::ConstantString(const ConstantString& other) : m_Buffer(nullptr)
{
    Assign(other);
}

ConstantString& ConstantString::operator=(const ConstantString& other)
{
    Assign(other);
    return *this;
}

ConstantString::~ConstantString()
{
    Release();
}

void ConstantString::AssignText(const char* text, MemLabelId label)
{
    if (text == nullptr)
        text = GetCommonTypeTreeEmptyString();
    AssignTextWithLength(text, std::strlen(text), label);
}

void ConstantString::AssignTextWithLength(const char* text, size_t length, MemLabelId label)
{
    if (text == nullptr)
    {
        text = GetCommonTypeTreeEmptyString();
        length = 0;
    }
    // Look up and copy before releasing: the text may be our own heap copy.
    const char* found = FindStaticCopy(text, length);
    if (found != nullptr)
    {
        Release();
        m_Buffer = found;
        return;
    }

    char* block = static_cast<char*>(VZ_MALLOC_ALIGNED(label, kHeaderSize + length + 1, kHeapTextAlignment));
    if (block == nullptr)
    {
        Release();
        m_Buffer = GetCommonTypeTreeEmptyString();
        return;
    }
    HeapTextHeader* header = new (block) HeapTextHeader;
    header->refCount.store(1, std::memory_order_relaxed);
    header->label = label.identifier;
    char* copy = block + kHeaderSize;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    Release();
    m_Buffer = copy;
}

void ConstantString::Assign(const ConstantString& other)
{
    // Take the new reference first, so that assigning a string to itself (or to a holder of the same
    // copy) never frees the text it is about to keep.
    const char* text = other.m_Buffer;
    if (IsCountedText(text))
        HeaderOf(text)->refCount.fetch_add(1, std::memory_order_seq_cst);
    Release();
    m_Buffer = text;
}

void ConstantString::Release()
{
    const char* text = m_Buffer;
    m_Buffer = nullptr;
    if (!IsCountedText(text))
        return;
    HeapTextHeader* header = HeaderOf(text);
    if (header->refCount.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    // The label travels with the text: whoever releases last may run under any default label.
    const MemLabelId label(header->label);
    header->~HeapTextHeader();
    VZ_FREE(label, header);
}

bool ConstantString::IsHeapText() const
{
    return IsCountedText(m_Buffer);
}

bool ConstantString::operator==(const ConstantString& other) const
{
    if (m_Buffer == other.m_Buffer)
        return true;
    if (m_Buffer == nullptr || other.m_Buffer == nullptr)
        return false;
    return std::strcmp(m_Buffer, other.m_Buffer) == 0;
}
