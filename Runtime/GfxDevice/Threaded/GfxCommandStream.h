#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Threads/ThreadedStreamBuffer.h"

// The field primitives of the render command stream. Writer and reader have the same member names so
// that one visit function (GfxCommandLayouts.h) serves both sides of an irregular layout; every call
// takes a reference that the writer reads and the reader fills.
//   Word: a 4-byte value at the current position.      Quad: an 8-byte value, 8-aligned.
//   Unaligned8: 8 bytes at 4-byte alignment.           FlagByte: a 4-byte slot, first byte used.
//   Block: a record reserved as one item at its own alignment.
//   Array: count elements at 4-byte alignment, padded to 4.
//   View: laid out as Array; the reader points at the elements in the stream instead of copying them.
class GfxCommandWriter
{
public:
    static const bool kReading = false;

    explicit GfxCommandWriter(ThreadedStreamBuffer& stream) : m_Stream(stream) {}

    void Command(uint32_t id) { m_Stream.WriteValueType<uint32_t>(id); }
    template <typename T> void Word(T& value)
    {
        static_assert(sizeof(T) == 4, "a word is 4 bytes");
        m_Stream.WriteValueType(value);
    }
    template <typename T> void Quad(T& value)
    {
        static_assert(sizeof(T) == 8, "a quad is 8 bytes");
        m_Stream.WriteValueType(static_cast<uint64_t>(ToBits(value)));
    }
    void Unaligned8(uint64_t& value) { Array(&value, 1); }
    void FlagByte(bool& flag)
    {
        // The other three bytes of the slot are left as they are.
        if (uint8_t* slot = static_cast<uint8_t*>(m_Stream.GetWriteDataPointer(1)))
            *slot = flag ? 1 : 0;
    }
    template <typename T> void Block(T& record) { m_Stream.WriteValueType(record); }
    template <typename T> bool Array(T* elements, size_t count)
    {
        static_assert(std::is_trivially_copyable<T>::value, "arrays are copied as bytes");
        if (count > static_cast<size_t>(kMaxArrayBytes) / sizeof(T))
            return false;
        const int32_t bytes = static_cast<int32_t>(count * sizeof(T));
        void* destination = m_Stream.GetWriteDataPointer(bytes);
        if (destination == nullptr)
            return false;
        if (bytes != 0)
            std::memcpy(destination, elements, bytes);
        return true;
    }
    template <typename T> bool View(const T*& elements, size_t count) { return Array(elements, count); }
    bool ok() const { return true; }

    void Submit() { m_Stream.WriteSubmitData(); }

private:
    enum { kMaxArrayBytes = 0x7ffffff8 };
    template <typename T> static uint64_t ToBits(const T& value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return bits;
    }
    ThreadedStreamBuffer& m_Stream;
};

// Reads what GfxCommandWriter wrote. A request the stream cannot meet (data cut short in a finished
// recording) fills zeros and leaves ok() false, so that a caller stops parsing instead of reading on.
class GfxCommandReader
{
public:
    static const bool kReading = true;

    explicit GfxCommandReader(ThreadedStreamBuffer& stream) : m_Stream(stream) {}

    uint32_t Command()
    {
        uint32_t id = 0;
        Word(id);
        return id;
    }
    template <typename T> void Word(T& value)
    {
        static_assert(sizeof(T) == 4, "a word is 4 bytes");
        Take(m_Stream.ReadValuePointer<uint32_t>(), value);
    }
    template <typename T> void Quad(T& value)
    {
        static_assert(sizeof(T) == 8, "a quad is 8 bytes");
        Take(m_Stream.ReadValuePointer<uint64_t>(), value);
    }
    void Unaligned8(uint64_t& value)
    {
        if (!Array(&value, 1))
            value = 0;
    }
    void FlagByte(bool& flag)
    {
        const uint8_t* slot = static_cast<const uint8_t*>(m_Stream.GetReadDataPointer(1));
        if (slot == nullptr)
            m_Failed = true;
        flag = slot != nullptr && *slot != 0;
    }
    template <typename T> void Block(T& record) { Take(m_Stream.ReadValuePointer<T>(), record); }
    template <typename T> bool Array(T* elements, size_t count)
    {
        static_assert(std::is_trivially_copyable<T>::value, "arrays are copied as bytes");
        if (m_Failed || count > static_cast<size_t>(kMaxArrayBytes) / sizeof(T))
            return Fail();
        const int32_t bytes = static_cast<int32_t>(count * sizeof(T));
        const void* source = m_Stream.GetReadDataPointer(bytes);
        if (source == nullptr)
            return Fail();
        if (bytes != 0)
            std::memcpy(elements, source, bytes);
        return true;
    }
    // The elements stay in the stream, valid until the reader's position is next published. The first
    // view publishes what was read before it (all of it copied out), so that what a command holds
    // while it runs is its views alone, which the writer could always place beside it.
    template <typename T> bool View(const T*& elements, size_t count)
    {
        static_assert(std::is_trivially_copyable<T>::value && alignof(T) <= 4, "views are 4-aligned bytes");
        elements = nullptr;
        if (m_Failed || count > static_cast<size_t>(kMaxArrayBytes) / sizeof(T))
            return Fail();
        if (!m_Viewing)
        {
            m_Stream.ReadReleaseData();
            m_Viewing = true;
        }
        const void* source = m_Stream.GetReadDataPointer(static_cast<int32_t>(count * sizeof(T)));
        if (source == nullptr)
            return Fail();
        elements = static_cast<const T*>(source);
        return true;
    }
    // `bytes` (rounded up to 4) at the current position, unread.
    bool SkipBytes(int32_t bytes)
    {
        if (m_Failed || bytes < 0 || m_Stream.GetReadDataPointer(bytes) == nullptr)
            return Fail();
        return true;
    }
    bool ok() const { return !m_Failed; }

private:
    enum { kMaxArrayBytes = 0x7ffffff8 };
    bool Fail()
    {
        m_Failed = true;
        return false;
    }
    template <typename S, typename T> void Take(const S* source, T& value)
    {
        static_assert(sizeof(S) == sizeof(T), "stream slot and value differ in size");
        if (source == nullptr)
        {
            m_Failed = true;
            std::memset(static_cast<void*>(&value), 0, sizeof(T));
            return;
        }
        std::memcpy(static_cast<void*>(&value), source, sizeof(T));
    }
    ThreadedStreamBuffer& m_Stream;
    bool m_Failed = false;
    bool m_Viewing = false;
};
