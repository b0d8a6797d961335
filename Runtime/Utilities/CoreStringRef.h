/*
 * Provides a cheap pointer-and-size view for passing text without copying; the viewed characters
 * must outlive it, and indexing is unchecked.
 */
#pragma once
#include <cstddef>
#include <cstring>

namespace core
{
// A {pointer, length} view of characters someone else owns; not NUL-terminated in general.
class string_ref
{
public:
    // Points at a literal, so data() is not null even for an empty view.
    constexpr string_ref() : m_data(""), m_size(0) {}
    constexpr string_ref(const char* data, size_t size) : m_data(data), m_size(size) {}
    // Needs a non-null, NUL-terminated text.
    string_ref(const char* text) : m_data(text), m_size(std::strlen(text)) {}

    constexpr const char* data() const { return m_data; }
    constexpr size_t size() const { return m_size; }
    constexpr size_t length() const { return m_size; }
    constexpr bool empty() const { return m_size == 0; }
    constexpr const char* begin() const { return m_data; }
    constexpr const char* end() const { return m_data + m_size; }
    constexpr char operator[](size_t i) const { return m_data[i]; }

private:
    const char* m_data;
    size_t m_size;
};
} // namespace core
