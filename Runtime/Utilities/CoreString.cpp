/*
 * Implements the engine string's storage moves, editing, searching and ordering, plus printf-style
 * formatting and path separator conversion. m_data and m_capacity together tell three storage
 * states apart: a null m_data means inline, a non-null one a heap buffer when m_capacity is
 * non-zero and an external reference when it is zero. m_capacity shares its bytes with the inline
 * characters, so it has meaning only once m_data is known to be non-null, and the order of writes
 * to the two matters. Edits get room through Allocate or Reallocate and give no error result; the
 * size shows whether they took effect.
 */
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

namespace core
{
namespace
{
const size_t kStringAlignment = 16;

// The range is half open, so an empty string contains no pointer and the position of the
// terminator does not count as own text.
inline bool PointsInto(const char* p, const char* start, size_t size)
{
    return p >= start && p < start + size;
}
} // namespace

// Null gives an empty string, since assign turns it into length 0. The delegated constructor has
// to run first because assign reads the current storage state and allocates under m_label.
string::string(const char* text) : string(kMemString)
{
    assign(text);
}

string::string(const char* text, MemLabelId label) : string(label)
{
    assign(text);
}

string::string(const char* text, size_t length, MemLabelId label) : string(label)
{
    assign(text, length);
}

string::string(string_ref ref, MemLabelId label) : string(label)
{
    assign(ref.data(), ref.size());
}

string::string(size_t count, char c, MemLabelId label) : string(label)
{
    assign(count, c);
}

// Copies start empty under the chosen label and assign, so a copied external reference stays external.
string::string(const string& other) : string(other.m_label)
{
    *this = other;
}

string::string(const string& other, MemLabelId label) : string(label)
{
    *this = other;
}

string::string(string&& other) noexcept : m_data(other.m_data), m_size(other.m_size), m_label(other.m_label)
{
    // Carries over either the short text or m_capacity, since the two share storage.
    std::memcpy(m_inline, other.m_inline, sizeof(m_inline));
    // The source must forget the buffer, or both destructors would free it. It ends up empty and
    // inline, still with its label.
    other.m_data = nullptr;
    other.m_size = 0;
    std::memset(other.m_inline, 0, sizeof(other.m_inline));
}

string::~string()
{
    FreeOwned();
}

string& string::operator=(string&& other) noexcept
{
    if (this == &other)
        return *this;
    // The old buffer must be freed under the old m_label, so this precedes the label change.
    // Taking the other label along keeps buffer and label matched for the later free.
    FreeOwned();
    m_data = other.m_data;
    m_size = other.m_size;
    m_label = other.m_label;
    std::memcpy(m_inline, other.m_inline, sizeof(m_inline));
    other.m_data = nullptr;
    other.m_size = 0;
    std::memset(other.m_inline, 0, sizeof(other.m_inline));
    return *this;
}

// The destination keeps its own label, unlike in a move. An external source is shared by pointer,
// so its characters must outlive this string's use of them too.
string& string::operator=(const string& other)
{
    if (this == &other)
        return *this;
    if (other.is_external())
        return assign_external(other.m_data, other.m_size);
    return assign(other.data(), other.m_size);
}

string& string::operator=(const char* text)
{
    return assign(text);
}

void string::FreeOwned()
{
    // The null test comes first because m_capacity holds text bytes while the string is inline.
    // m_data is left dangling, so callers other than the destructor must overwrite it.
    if (m_data != nullptr && m_capacity != 0)
        FreeWithLabel(m_data, m_label);
}

size_t string::EffectiveCapacity() const
{
    if (m_data == nullptr)
        return kInlineCapacity;
    // An external reference reports its size: it has no spare room, so a longer resize has to go
    // through Reallocate.
    return m_capacity != 0 ? m_capacity : m_size;
}

size_t string::capacity() const
{
    return EffectiveCapacity();
}

// Below 16 characters the storage is the inline buffer (outData null).
bool string::Allocate(size_t length, char*& outData, size_t& outCapacity)
{
    if (length <= kInlineCapacity)
    {
        outData = nullptr;
        outCapacity = 0;
        return true;
    }
    // Keeps length + 1, the terminator included, from wrapping.
    if (length >= max_size())
        return false;
    outData = static_cast<char*>(MallocWithLabel(length + 1, m_label, kStringAlignment, __FILE__, __LINE__));
    // Only lengths above 15 get here, so a heap buffer never has capacity 0, the value that marks
    // external text.
    outCapacity = length;
    return outData != nullptr;
}

// Keeps the text (cut to the new capacity when it shrinks). A failed allocation leaves the string as it was.
bool string::Reallocate(size_t newCapacity)
{
    const size_t keep = m_size < newCapacity ? m_size : newCapacity;
    if (m_data == nullptr)
    {
        // Inline text stays where it is, uncut. reserve(15) on an inline string ends here.
        if (newCapacity <= kInlineCapacity)
            return true;
        char* p = nullptr;
        size_t cap = 0;
        if (!Allocate(newCapacity, p, cap))
            return false;
        // The copy must come before m_capacity is set below, which overwrites the first bytes of
        // m_inline.
        std::memcpy(p, m_inline, keep);
        p[keep] = 0;
        m_data = p;
        m_capacity = cap;
        m_size = keep;
        return true;
    }

    if (m_capacity != 0)
    {
        if (newCapacity > kInlineCapacity)
        {
            if (newCapacity >= max_size())
                return false;
            char* p = static_cast<char*>(ReallocWithLabel(m_data, newCapacity + 1, kStringAlignment, m_label,
                                                          kAllocateOptionNone, __FILE__, __LINE__));
            if (p == nullptr)
                return false;
            // m_data changes only after the null check, so a failure leaves the string pointing at
            // its old buffer.
            m_data = p;
            m_capacity = newCapacity;
            m_data[keep] = 0;
            m_size = keep;
            return true;
        }
        // The pointer is saved because setting m_data to null would lose the block, and the copy
        // into m_inline overwrites m_capacity. Shrinking a 40-character text to 10 leaves the
        // first 10 characters inline and frees the heap buffer.
        char* old = m_data;
        std::memcpy(m_inline, old, keep);
        m_inline[keep] = 0;
        m_data = nullptr;
        m_size = keep;
        FreeWithLabel(old, m_label);
        return true;
    }

    // External characters are copied, never freed; they need not carry a terminator.
    const char* external = m_data;
    if (newCapacity <= kInlineCapacity)
    {
        std::memmove(m_inline, external, keep);
        m_inline[keep] = 0;
        m_data = nullptr;
        m_size = keep;
        return true;
    }
    char* p = nullptr;
    size_t cap = 0;
    if (!Allocate(newCapacity, p, cap))
        return false;
    std::memcpy(p, external, keep);
    p[keep] = 0;
    m_data = p;
    m_capacity = cap;
    m_size = keep;
    return true;
}

string& string::assign(const char* text)
{
    return assign(text, text != nullptr ? std::strlen(text) : 0);
}

string& string::assign(const char* text, size_t length)
{
    const char* start = data();
    if (text != nullptr && PointsInto(text, start, m_size))
    {
        // A piece of our own text: no allocation. The length is cut to what is left after the piece, so
        // nothing past the text is read.
        const size_t offset = static_cast<size_t>(text - start);
        if (length > m_size - offset)
            length = m_size - offset;
        if (is_external())
        {
            // External characters are never written: refer to the piece instead.
            m_data = const_cast<char*>(text);
            m_size = length;
            return *this;
        }
        char* mutableStart = m_data != nullptr ? m_data : m_inline;
        // Source and target may overlap: assigning "cdef" out of "abcdef" moves four characters
        // down by two. At offset 0 only the terminator has to change.
        if (offset != 0)
            std::memmove(mutableStart, text, length);
        mutableStart[length] = 0;
        m_size = length;
        return *this;
    }

    if (is_external() || EffectiveCapacity() < length)
    {
        char* p = nullptr;
        size_t cap = 0;
        // The old buffer is released only after this succeeds, so a failure keeps the old text. Up
        // to 15 characters, Allocate succeeds with a null p and the string becomes inline.
        if (!Allocate(length, p, cap))
            return *this;
        FreeOwned();
        m_data = p;
        if (p != nullptr)
            m_capacity = cap;
    }
    char* dest = m_data != nullptr ? m_data : m_inline;
    if (length != 0)
        std::memcpy(dest, text, length);
    dest[length] = 0;
    m_size = length;
    return *this;
}

string& string::assign(size_t count, char c)
{
    // Drops the old buffer, so its capacity is not reused and a failed append leaves the string
    // empty.
    clear();
    return append(count, c);
}

string& string::assign_external(const char* text, size_t length)
{
    FreeOwned();
    if (text == nullptr)
    {
        m_data = nullptr;
        m_inline[0] = 0;
        m_size = 0;
        return *this;
    }
    m_data = const_cast<char*>(text);
    // Zero marks the characters as not owned, which makes FreeOwned skip them.
    m_capacity = 0;
    m_size = length;
    return *this;
}

void string::deallocate()
{
    FreeOwned();
    m_data = nullptr;
    m_size = 0;
    // Comes after FreeOwned, which still needs m_capacity intact; this write lands in the same
    // bytes.
    m_inline[0] = 0;
}

void string::shrink_to_fit()
{
    // External text has m_capacity 0 and never passes this test. A heap text that is down to 15
    // characters or fewer moves back inline.
    if (m_data != nullptr && m_capacity > m_size)
        Reallocate(m_size);
}

void string::reserve(size_t length)
{
    // Equality is included, so reserving exactly the current size turns an external reference into
    // owned storage.
    if (length >= EffectiveCapacity())
        Reallocate(length);
}

void string::resize(size_t length, bool allowDoubling)
{
    const size_t cap = EffectiveCapacity();
    if (cap < length)
    {
        // Doubling applies only when it exceeds the request: growing an inline string to 16
        // characters gives capacity 30, while a request for 40 gives exactly 40. Repeated small
        // appends thus do not reallocate each time.
        const size_t target = (allowDoubling && length < 2 * cap) ? 2 * cap : length;
        if (!Reallocate(target))
            return;
    }
    else if (is_external())
    {
        // Shortening must not write the terminator into someone else's characters.
        if (!Reallocate(length))
            return;
    }
    char* p = m_data != nullptr ? m_data : m_inline;
    p[length] = 0;
    m_size = length;
}

void string::resize(size_t length, char fill)
{
    const size_t old = m_size;
    resize(length);
    // A failed resize shows only as an unchanged m_size, so nothing is filled unless the new size
    // was reached.
    if (m_size == length && length > old)
        std::memset(begin() + old, fill, length - old);
}

void string::swap(string& other) noexcept
{
    // Three moves exchange the buffers together with their labels, without allocating.
    string tmp(std::move(other));
    other = std::move(*this);
    *this = std::move(tmp);
}

string& string::append(const char* text)
{
    return append(text, text != nullptr ? std::strlen(text) : 0);
}

string& string::append(const char* text, size_t length)
{
    if (length == 0)
        return *this;
    const size_t oldSize = m_size;
    // On a mutable string data() first makes external text owned. A pointer into the former
    // external characters then counts as foreign, and the resize below does not affect it.
    const char* oldStart = data();
    const bool ownText = PointsInto(text, oldStart, oldSize);
    const size_t offset = ownText ? static_cast<size_t>(text - oldStart) : 0;
    // Written as a subtraction so that the sum cannot wrap; a text that is too long leaves the
    // string unchanged.
    if (length > max_size() - oldSize)
        return *this;
    resize(oldSize + length, true);
    if (m_size != oldSize + length)
        return *this;
    char* p = m_data != nullptr ? m_data : m_inline;
    // The resize may have moved the characters, so the piece is found again by its offset.
    // Appending a 10-character inline string to itself moves it to a heap buffer of capacity 30
    // and reads from p + 0.
    if (ownText)
        text = p + offset;
    std::memmove(p + oldSize, text, length);
    return *this;
}

string& string::append(size_t count, char c)
{
    if (count == 0)
        return *this;
    const size_t oldSize = m_size;
    if (count > max_size() - oldSize)
        return *this;
    resize(oldSize + count, true);
    if (m_size == oldSize + count)
        std::memset((m_data != nullptr ? m_data : m_inline) + oldSize, c, count);
    return *this;
}

string& string::insert(size_t pos, const char* text, size_t length)
{
    return replace(pos, 0, text, length);
}

string& string::insert(size_t pos, const char* text)
{
    return replace(pos, 0, text, std::strlen(text));
}

string& string::insert(size_t pos, size_t count, char c)
{
    // replace copies these characters into a string under m_label, so the temporary label does not
    // reach this string.
    string fill(count, c, kMemTempAlloc);
    return replace(pos, 0, fill.data(), fill.size());
}

string& string::erase(size_t pos, size_t count)
{
    return replace(pos, count, "", 0);
}

string& string::replace(size_t pos, size_t count, const char* text)
{
    return replace(pos, count, text, std::strlen(text));
}

string& string::replace(size_t pos, size_t count, const char* text, size_t length)
{
    // A position past the end turns the call into an append. It is cut before count, so m_size -
    // pos cannot wrap.
    if (pos > m_size)
        pos = m_size;
    if (count > m_size - pos)
        count = m_size - pos;
    // Built aside: the replacement may be a piece of this string.
    string result(m_label);
    // Replacing 3 characters at position 1 of "hello" by "a" reserves 5 - 3 + 1 = 3 and joins "h",
    // "a" and "o".
    result.reserve(m_size - count + length);
    result.append(data(), pos);
    result.append(text, length);
    result.append(data() + pos + count, m_size - pos - count);
    return *this = std::move(result);
}

char* string::begin()
{
    // Writers must not reach characters owned elsewhere, so these are copied first: inline up to
    // 15 characters, to the heap above that.
    if (is_external())
        Reallocate(m_size);
    return m_data != nullptr ? m_data : m_inline;
}

int string::compare(const char* text, CompareMode mode) const
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(data());
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < m_size; ++i)
    {
        int a = s[i];
        int b = t[i];
        if (mode == kComparisonIgnoreCase)
        {
            a = std::tolower(a);
            b = std::tolower(b);
        }
        if (a != b)
            return a - b;
        if (b == 0)
            return 1; // an embedded NUL in the string, where the text ends
    }
    // The string ran out first: the result is 0 if the text ends here too, otherwise negative, as
    // for "ab" against "abc", which gives -99.
    return -static_cast<int>(t[m_size]);
}

namespace
{
// Sizes, not terminators, bound the comparison, so embedded NULs are ordinary bytes and external
// text needs no terminator. After an equal common part the shorter one sorts first: "ab" against
// "abc" gives -1.
int CompareOrdered(const char* a, size_t aSize, const char* b, size_t bSize)
{
    const size_t common = aSize < bSize ? aSize : bSize;
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (size_t i = 0; i < common; ++i)
    {
        if (x[i] != y[i])
            return static_cast<int>(x[i]) - static_cast<int>(y[i]);
    }
    return static_cast<int>(static_cast<uint32_t>(aSize) - static_cast<uint32_t>(bSize));
}
} // namespace

int string::compare(const string& other) const
{
    return CompareOrdered(data(), m_size, other.data(), other.m_size);
}

int string::compare(size_t pos, size_t count, const char* text) const
{
    if (pos > m_size)
        pos = m_size;
    if (count > m_size - pos)
        count = m_size - pos;
    return CompareOrdered(data() + pos, count, text, std::strlen(text));
}

bool string::operator>(const string& other) const
{
    return compare(other) > 0;
}

size_t string::find(const char* needle, size_t pos, size_t length) const
{
    // An empty needle matches at pos, even when pos lies past the end.
    if (length == 0)
        return pos;
    // Rules out wrapping in m_size - pos here and in m_size - length below.
    if (pos > m_size || length > m_size - pos)
        return npos;
    const char* s = data();
    const size_t last = m_size - length;
    for (size_t i = pos; i <= last; ++i)
    {
        if (s[i] == needle[0] && std::memcmp(s + i + 1, needle + 1, length - 1) == 0)
            return i;
    }
    return npos;
}

size_t string::find(const char* needle, size_t pos) const
{
    return find(needle, pos, std::strlen(needle));
}

size_t string::find(char c, size_t pos) const
{
    if (pos >= m_size)
        return npos;
    const void* hit = std::memchr(data() + pos, c, m_size - pos);
    return hit != nullptr ? static_cast<size_t>(static_cast<const char*>(hit) - data()) : npos;
}

size_t string::rfind(const char* needle, size_t pos, size_t length) const
{
    if (length > m_size)
        return npos;
    // The last place the needle fits: for "bc" in "abcabc" the scan starts at 4, or at pos if that
    // is lower, and runs down.
    size_t i = m_size - length;
    if (pos < i)
        i = pos;
    const char* s = data();
    for (;;)
    {
        if (std::memcmp(s + i, needle, length) == 0)
            return i;
        // Tested before the decrement because the unsigned index would wrap below 0.
        if (i == 0)
            return npos;
        --i;
    }
}

size_t string::rfind(const char* needle, size_t pos) const
{
    return rfind(needle, pos, std::strlen(needle));
}

size_t string::rfind(char c, size_t pos) const
{
    if (m_size == 0)
        return npos;
    size_t i = pos < m_size ? pos : m_size - 1;
    const char* s = data();
    for (;;)
    {
        if (s[i] == c)
            return i;
        if (i == 0)
            return npos;
        --i;
    }
}

size_t string::find_first_of(const char* chars, size_t pos) const
{
    const char* s = data();
    // strchr also finds the terminator of the set, so the second test keeps an embedded NUL from
    // counting as a member.
    for (size_t i = pos; i < m_size; ++i)
        if (std::strchr(chars, s[i]) != nullptr && s[i] != 0)
            return i;
    return npos;
}

size_t string::find_last_of(const char* chars, size_t pos) const
{
    if (m_size == 0)
        return npos;
    const char* s = data();
    // Starts one above the first candidate, because the condition decrements before the body runs;
    // this way index 0 is still visited.
    for (size_t i = (pos < m_size ? pos : m_size - 1) + 1; i-- > 0;)
        if (std::strchr(chars, s[i]) != nullptr && s[i] != 0)
            return i;
    return npos;
}

size_t string::find_first_not_of(const char* chars, size_t pos) const
{
    const char* s = data();
    // An embedded NUL counts as outside the set and ends the search.
    for (size_t i = pos; i < m_size; ++i)
        if (std::strchr(chars, s[i]) == nullptr || s[i] == 0)
            return i;
    return npos;
}

size_t string::find_last_not_of(const char* chars, size_t pos) const
{
    if (m_size == 0)
        return npos;
    const char* s = data();
    for (size_t i = (pos < m_size ? pos : m_size - 1) + 1; i-- > 0;)
        if (std::strchr(chars, s[i]) == nullptr || s[i] == 0)
            return i;
    return npos;
}

string string::substr(size_t pos, size_t count) const
{
    if (pos > m_size)
        pos = m_size;
    // Also resolves the default count of npos to the rest of the string; a pos past the end yields
    // an empty result.
    if (count > m_size - pos)
        count = m_size - pos;
    return string(data() + pos, count, m_label);
}

bool operator==(const string& a, const string& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

bool operator==(const string& a, const char* b)
{
    const size_t n = std::strlen(b);
    // The size test means a string with an embedded NUL never equals a C text.
    return a.size() == n && std::memcmp(a.data(), b, n) == 0;
}

bool operator<(const string& a, const string& b)
{
    return a.compare(b) < 0;
}

namespace
{
string Concatenate(const char* left, size_t leftSize, const char* right, size_t rightSize, MemLabelId label)
{
    string result(label);
    // Reserving the sum up front spares the append a second allocation.
    result.reserve(leftSize + rightSize);
    result.assign(left, leftSize);
    result.append(right, rightSize);
    return result;
}
} // namespace

string operator+(const string& left, const char* right)
{
    return Concatenate(left.data(), left.size(), right, std::strlen(right), left.get_memory_label());
}

string operator+(const string& left, const string& right)
{
    // With two strings, the left one decides the label of the result.
    return Concatenate(left.data(), left.size(), right.data(), right.size(), left.get_memory_label());
}

string operator+(const char* left, const string& right)
{
    return Concatenate(left, std::strlen(left), right.data(), right.size(), right.get_memory_label());
}

string operator+(const string& left, char right)
{
    return Concatenate(left.data(), left.size(), &right, 1, left.get_memory_label());
}
} // namespace core

bool StringLessThan::operator()(const core::string& a, const core::string& b) const
{
    return a.compare(b) < 0;
}

namespace
{
const int kFormatBufferSize = 10241;
}

core::string VFormat(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    // Covers both an encoding error, which is negative, and empty output.
    if (n <= 0)
        return core::string(kMemString);
    // vsnprintf returns the length the whole text would have had, so 20000 is cut to the 10240
    // characters really in the buffer.
    const size_t length = n < kFormatBufferSize - 1 ? static_cast<size_t>(n) : kFormatBufferSize - 1;
    // Moving this result into another string hands over the temporary label too, while
    // copy-assigning it to an existing string keeps that string's label.
    return core::string(buffer, length, kMemTempAlloc);
}

core::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    core::string result = VFormat(format, args);
    va_end(args);
    return result;
}

void ConvertSeparatorsToSlashes(core::string& path)
{
    // end() already copies external text, so begin() then returns the same buffer and the two
    // pointers belong together.
    char* end = path.end();
    for (char* p = path.begin(); p != end; ++p)
    {
        if (*p == '\\')
            *p = '/';
    }
}
