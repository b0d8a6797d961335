#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

// Immutable shared text for object names and other rarely changing texts. A text equal to one of
// the common type-tree strings points into that static block and costs nothing; any other text is
// one heap copy behind an 8-byte header {reference count, memory label}, shared by assignment.
// Copies and releases may happen on any thread.
class ConstantString
{
public:
    // The empty text (the common block's final byte).
    ConstantString();
    ConstantString(const char* text, MemLabelId label);
    ConstantString(const ConstantString& other);
    ConstantString& operator=(const ConstantString& other);
    ~ConstantString();

    // A null text assigns the empty text.
    void AssignText(const char* text, MemLabelId label);
    void AssignTextWithLength(const char* text, size_t length, MemLabelId label);
    // Shares the other's text.
    void Assign(const ConstantString& other);
    void AssignCopy(const ConstantString& other) { Assign(other); }
    // Drops the reference; c_str is null afterwards until the next assignment.
    void Release();

    const char* c_str() const { return m_Buffer; }
    // True when the text is a counted heap copy rather than a common string.
    bool IsHeapText() const;

    bool operator==(const ConstantString& other) const;
    bool operator!=(const ConstantString& other) const { return !(*this == other); }

    // Layout of the header in front of a heap text.
    static constexpr size_t kHeaderSize = 8;

private:
    const char* m_Buffer;
};
