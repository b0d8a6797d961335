/*
 * Puts arithmetic values, raw bytes and zero-terminated text at the end of a byte vector that the
 * caller owns, and can pad with zeros to a multiple of 4.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/SwapEndianBytes.h"

// Appends values to a byte vector in a chosen byte order.
class ByteSink
{
public:
    ByteSink(std::vector<uint8_t>& out, bool bigEndian) : m_Out(out), m_BigEndian(bigEndian) {}

    template <class T> void Put(T value)
    {
        static_assert(std::is_arithmetic<T>::value, "plain values only");
        // value is the method's own copy, so swapping it leaves the caller's variable as it was.
        if (m_BigEndian)
            SwapEndianBytes(value);
        const size_t at = m_Out.size();
        m_Out.resize(at + sizeof(T));
        std::memcpy(m_Out.data() + at, &value, sizeof(T));
    }
    void Bytes(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Out.insert(m_Out.end(), bytes, bytes + size);
    }
    void Text(const std::string& text) { Bytes(text.c_str(), text.size() + 1); }
    // Zero bytes up to the next multiple of 4 counted from base.
    void Align4(size_t base = 0)
    {
        // With base 2 and 9 bytes in the vector, 7 bytes count, so one zero is added.
        while ((m_Out.size() - base) % 4 != 0)
            m_Out.push_back(0);
    }
    size_t Size() const { return m_Out.size(); }
    bool IsBigEndian() const { return m_BigEndian; }
    std::vector<uint8_t>& Out() { return m_Out; }

private:
    // Held by reference, so the vector must outlive the sink.
    std::vector<uint8_t>& m_Out;
    bool m_BigEndian;
};
