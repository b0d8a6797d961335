#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/CoreStringRef.h"

enum CompareMode : int
{
    kComparisonCaseSensitive = 0,
    kComparisonIgnoreCase = 1,
};

namespace core
{
// The engine's byte string. Up to 15 characters live inside the object; longer texts live on the heap
// under the string's label; an external reference points at characters owned elsewhere until the
// string is modified. Owned text is always NUL-terminated, external text only if its owner made it so.
class string
{
public:
    typedef char value_type;
    typedef size_t size_type;
    typedef char* iterator;
    typedef const char* const_iterator;
    static constexpr size_t npos = static_cast<size_t>(-1);
    static constexpr size_t kInlineCapacity = 15;

    string() : m_data(nullptr), m_size(0), m_label(kMemString) { m_inline[0] = 0; }
    explicit string(MemLabelId label) : m_data(nullptr), m_size(0), m_label(label) { m_inline[0] = 0; }
    string(const char* text);
    string(const char* text, MemLabelId label);
    string(const char* text, size_t length, MemLabelId label = kMemString);
    string(string_ref ref, MemLabelId label = kMemString);
    string(size_t count, char c, MemLabelId label = kMemString);
    string(const string& other);
    string(const string& other, MemLabelId label);
    string(string&& other) noexcept;
    ~string();

    string& operator=(const string& other);
    string& operator=(string&& other) noexcept;
    string& operator=(const char* text);
    string& operator=(char c) { return assign(&c, 1); }

    string& assign(const char* text, size_t length);
    string& assign(const char* text);
    string& assign(const string& other) { return *this = other; }
    string& assign(const char* first, const char* last) { return assign(first, static_cast<size_t>(last - first)); }
    string& assign(size_t count, char c);
    // Refers to characters owned elsewhere; nothing is copied. An owned buffer is freed first.
    string& assign_external(const char* text, size_t length);
    string& assign_external(string_ref ref) { return assign_external(ref.data(), ref.size()); }

    // Storage: see the growth rules in the .cpp. reserve never shrinks.
    void reserve(size_t length);
    // Characters between the old and the new size are left as they were in memory (not initialised).
    void resize(size_t length, bool allowDoubling = false);
    void resize(size_t length, char fill);
    void clear() { deallocate(); }
    void deallocate();
    void swap(string& other) noexcept;
    void shrink_to_fit();

    string& append(const char* text, size_t length);
    string& append(const char* text);
    string& append(const string& other) { return append(other.data(), other.size()); }
    string& append(string_ref ref) { return append(ref.data(), ref.size()); }
    string& append(size_t count, char c);
    string& append(const char* first, const char* last) { return append(first, static_cast<size_t>(last - first)); }
    string& operator+=(const string& other) { return append(other.data(), other.size()); }
    string& operator+=(const char* text) { return append(text); }
    string& operator+=(string_ref ref) { return append(ref.data(), ref.size()); }
    string& operator+=(char c) { return append(&c, 1); }
    void push_back(char c) { append(&c, 1); }
    void pop_back() { resize(m_size - 1); }

    string& insert(size_t pos, const char* text, size_t length);
    string& insert(size_t pos, const char* text);
    string& insert(size_t pos, const string& other) { return insert(pos, other.data(), other.size()); }
    string& insert(size_t pos, size_t count, char c);
    string& erase(size_t pos = 0, size_t count = npos);
    string& replace(size_t pos, size_t count, const char* text, size_t length);
    string& replace(size_t pos, size_t count, const char* text);
    string& replace(size_t pos, size_t count, const string& other)
    {
        return replace(pos, count, other.data(), other.size());
    }

    // Read access never copies; mutable access first turns an external reference into owned storage.
    const char* data() const { return m_data != nullptr ? m_data : m_inline; }
    const char* c_str() const { return data(); }
    char* data() { return begin(); }
    char* begin();
    char* end() { return begin() + m_size; }
    const char* begin() const { return data(); }
    const char* end() const { return data() + m_size; }
    const char* cbegin() const { return data(); }
    const char* cend() const { return data() + m_size; }
    char operator[](size_t i) const { return data()[i]; }
    char& operator[](size_t i) { return begin()[i]; }
    char at(size_t i) const { return data()[i]; }
    char front() const { return data()[0]; }
    char back() const { return data()[m_size - 1]; }
    char& back() { return begin()[m_size - 1]; }

    size_t size() const { return m_size; }
    size_t length() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_t capacity() const;
    size_t max_size() const { return (npos >> 1) - 1; }

    MemLabelId get_memory_label() const { return m_label; }
    // Only meaningful while nothing is allocated, or right before the buffer is replaced.
    void set_memory_label(MemLabelId label) { m_label = label; }
    bool is_inline() const { return m_data == nullptr; }
    bool is_external() const { return m_data != nullptr && m_capacity == 0; }
    bool owns_data() const { return m_data == nullptr || m_capacity != 0; }

    // mode kComparisonIgnoreCase lowers both sides with tolower; bytes compare unsigned.
    int compare(const char* text, CompareMode mode = kComparisonCaseSensitive) const;
    int compare(const string& other) const;
    int compare(size_t pos, size_t count, const char* text) const;
    bool operator>(const string& other) const;

    size_t find(const char* needle, size_t pos, size_t length) const;
    size_t find(const char* needle, size_t pos = 0) const;
    size_t find(const string& needle, size_t pos = 0) const { return find(needle.data(), pos, needle.size()); }
    size_t find(char c, size_t pos = 0) const;
    size_t rfind(const char* needle, size_t pos, size_t length) const;
    size_t rfind(const char* needle, size_t pos = npos) const;
    size_t rfind(const string& needle, size_t pos = npos) const { return rfind(needle.data(), pos, needle.size()); }
    size_t rfind(char c, size_t pos = npos) const;
    size_t find_first_of(const char* chars, size_t pos = 0) const;
    size_t find_first_of(char c, size_t pos = 0) const { return find(c, pos); }
    size_t find_last_of(const char* chars, size_t pos = npos) const;
    size_t find_last_of(char c, size_t pos = npos) const { return rfind(c, pos); }
    size_t find_first_not_of(const char* chars, size_t pos = 0) const;
    size_t find_last_not_of(const char* chars, size_t pos = npos) const;

    // The substring keeps this string's label.
    string substr(size_t pos = 0, size_t count = npos) const;

    operator string_ref() const { return string_ref(data(), m_size); }

private:
    size_t EffectiveCapacity() const;
    bool Allocate(size_t length, char*& outData, size_t& outCapacity);
    bool Reallocate(size_t newCapacity);
    void FreeOwned();

    char* m_data; // null while inline
    union
    {
        size_t m_capacity; // owned heap: capacity in characters (buffer is one byte longer); 0 = external
        char m_inline[16];
    };
    size_t m_size;
    MemLabelId m_label;
};

bool operator==(const string& a, const string& b);
bool operator==(const string& a, const char* b);
inline bool operator==(const char* a, const string& b) { return b == a; }
inline bool operator!=(const string& a, const string& b) { return !(a == b); }
inline bool operator!=(const string& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const string& b) { return !(b == a); }
bool operator<(const string& a, const string& b);

string operator+(const string& left, const char* right);
string operator+(const string& left, const string& right);
string operator+(const char* left, const string& right);
string operator+(const string& left, char right);

inline void swap(string& a, string& b) noexcept { a.swap(b); }
} // namespace core

// The key order of the engine's maps and sets.
struct StringLessThan
{
    bool operator()(const core::string& a, const core::string& b) const;
};

// printf-style; output is cut at 10,240 characters. The result is under TempAlloc (label String when
// empty), so longer results live on the calling thread's temporary stack: keep them short-lived.
core::string Format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
core::string VFormat(const char* format, va_list args);

// Replaces every '\' by '/'; an external reference is copied first.
void ConvertSeparatorsToSlashes(core::string& path);
