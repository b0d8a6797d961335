/*
 * Keeps options as a linked list of keys, each with its own linked list of text values. Loading
 * reads the whole file into memory, clears the old entries, parses the text and then applies the
 * command line. Both parsers go through FindOrCreateKey and AppendValue, but an argument that
 * names a key first drops the values it had, while repeated lines in the text add up. Nothing here
 * takes a lock.
 */
#include "Runtime/Misc/BootConfig.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Runtime/Utilities/DynamicArray.h"

struct BootConfig::Value
{
    Value* next;
    // The text starts at the first byte behind the node, so freeing the node frees the text too.
    char* Text() { return reinterpret_cast<char*>(this + 1); }
};

struct BootConfig::Key
{
    Key* next;
    Value* firstValue;
    char* Text() { return reinterpret_cast<char*>(this + 1); }
};

namespace
{
char ToLowerAsciiChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The whole stored key must match, so "foo" never finds "foobar".
bool KeyEquals(const char* stored, const char* key, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        // Testing for the terminator first stops a short stored key in time: "foo" against
        // "foobar" ends at index 3 and never reads beyond it.
        if (stored[i] == '\0' || ToLowerAsciiChar(stored[i]) != ToLowerAsciiChar(key[i]))
            return false;
    }
    return stored[length] == '\0';
}

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The entry and its text share one block; the text is always terminated.
template <typename T> T* AllocateEntry(const char* text, size_t length)
{
    // The extra byte is for the terminator: with an 8-byte node, a text of 5 characters takes 14
    // bytes. The links are left unset, so the caller must fill them in.
    T* entry = static_cast<T*>(std::malloc(sizeof(T) + length + 1));
    if (entry == nullptr)
        return nullptr;
    std::memcpy(entry->Text(), text, length);
    entry->Text()[length] = '\0';
    return entry;
}

// The only place that touches the file: reads in pieces rather than trusting a size from seeking, so
// pipes and special files cannot make us allocate a bogus length. False on any read error.
bool ReadBootConfigFile(const char* path, dynamic_array<char>& text)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    const size_t kChunk = 4096;
    bool ok = true;
    for (;;)
    {
        const size_t used = text.size();
        text.resize_uninitialized(used + kChunk);
        // A failed allocation shows as a size that did not grow.
        if (text.size() != used + kChunk)
        {
            ok = false;
            break;
        }
        const size_t got = std::fread(text.data() + used, 1, kChunk, file);
        // Drops the part of the chunk that was not filled. A file of 5000 bytes gives 4096, then
        // 904; one of exactly 4096 needs a second read that returns 0.
        text.resize_uninitialized(used + got);
        // A short read means either the end of the file or an error, and ferror tells them apart.
        if (got < kChunk)
        {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok;
}
} // namespace

bool BootConfig::HasKey(const char* key) const
{
    return FindKey(key, std::strlen(key)) != nullptr;
}

// The returned text belongs to the entry: it stays valid until Set on the same key or Clear frees
// it.
const char* BootConfig::GetValue(const char* key, size_t index) const
{
    const Key* entry = FindKey(key, std::strlen(key));
    if (entry == nullptr)
        return nullptr;
    Value* value = entry->firstValue;
    for (; value != nullptr && index > 0; --index)
        value = value->next;
    return value != nullptr ? value->Text() : nullptr;
}

void BootConfig::Set(const char* key, const char* value)
{
    Key* entry = FindOrCreateKey(key, std::strlen(key));
    if (entry == nullptr)
        return;
    // The old values go before the new one is copied, so value must not point to text that
    // GetValue returned for this key.
    FreeValues(*entry);
    if (value != nullptr)
        AppendValue(*entry, value, std::strlen(value));
}

void BootConfig::Append(const char* key, const char* value)
{
    Key* entry = FindOrCreateKey(key, std::strlen(key));
    if (entry != nullptr && value != nullptr)
        AppendValue(*entry, value, std::strlen(value));
}

void BootConfig::Clear()
{
    while (m_FirstKey != nullptr)
    {
        // The link is saved first because it lies in the block about to be freed. The list head
        // ends as null, so the object can be filled again.
        Key* next = m_FirstKey->next;
        FreeValues(*m_FirstKey);
        std::free(m_FirstKey);
        m_FirstKey = next;
    }
}

void BootConfig::ParseCommandLine(const char* const* arguments, int count)
{
    if (arguments == nullptr)
        return;
    const char* currentKey = "";
    for (int i = 0; i < count; ++i)
    {
        const char* argument = arguments[i];
        // Bytes of 0x80 and above are not digits; char may be signed, so compare the range directly.
        const bool namesKey = argument[0] == '-' && argument[1] != '\0' && !(argument[1] >= '0' && argument[1] <= '9');
        if (namesKey)
        {
            currentKey = argument + 1;
            // "-a 1 2 -b" leaves a with "1" and "2" and b present without values; a later "-a 3"
            // leaves a with "3" alone. Values from the config text are dropped the same way.
            Set(currentKey, nullptr);
        }
        else
        {
            Append(currentKey, argument);
        }
    }
}

void BootConfig::ParseConfigText(const char* text)
{
    const char* p = text;
    for (;;)
    {
        // Line ends are white space too, so this also skips empty lines.
        while (IsBlank(*p) || IsLineEnd(*p))
            ++p;
        if (*p == '\0')
            return;

        const char* lineEnd = p;
        while (*lineEnd != '\0' && !IsLineEnd(*lineEnd))
            ++lineEnd;
        // The search stops at the line's end, and the first "=" splits: "a=b=c" gives key "a" and
        // value "b=c".
        const char* equals = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(lineEnd - p)));

        const char* keyEnd = equals != nullptr ? equals : lineEnd;
        // The bound at p matters for a line such as "=x", whose key is empty.
        while (keyEnd > p && IsBlank(keyEnd[-1]))
            --keyEnd;
        Key* entry = FindOrCreateKey(p, static_cast<size_t>(keyEnd - p));

        const char* valueStart = lineEnd;
        if (equals != nullptr)
        {
            valueStart = equals + 1;
            while (valueStart < lineEnd && IsBlank(*valueStart))
                ++valueStart;
        }
        const char* valueEnd = lineEnd;
        while (valueEnd > valueStart && IsBlank(valueEnd[-1]))
            --valueEnd;
        // Lines "k=1" and "k=2" give k two values, at index 0 and 1.
        if (entry != nullptr)
            AppendValue(*entry, valueStart, static_cast<size_t>(valueEnd - valueStart));

        p = lineEnd;
    }
}

BootConfig::Key* BootConfig::FindKey(const char* key, size_t length) const
{
    for (Key* entry = m_FirstKey; entry != nullptr; entry = entry->next)
    {
        if (KeyEquals(entry->Text(), key, length))
            return entry;
    }
    return nullptr;
}

BootConfig::Key* BootConfig::FindOrCreateKey(const char* key, size_t length)
{
    // The link addresses the pointer to the current entry. After a full walk it is the null
    // pointer at the tail, or the list head when empty, so storing there keeps insertion order
    // without a special case.
    Key** link = &m_FirstKey;
    for (; *link != nullptr; link = &(*link)->next)
    {
        if (KeyEquals((*link)->Text(), key, length))
            return *link;
    }
    // The spelling that first creates the key is the one stored.
    Key* entry = AllocateEntry<Key>(key, length);
    if (entry == nullptr)
        return nullptr;
    entry->next = nullptr;
    entry->firstValue = nullptr;
    *link = entry;
    return entry;
}

void BootConfig::AppendValue(Key& key, const char* value, size_t length)
{
    Value* entry = AllocateEntry<Value>(value, length);
    if (entry == nullptr)
        return;
    entry->next = nullptr;
    Value** link = &key.firstValue;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = entry;
}

void BootConfig::FreeValues(Key& key)
{
    while (key.firstValue != nullptr)
    {
        Value* next = key.firstValue->next;
        std::free(key.firstValue);
        key.firstValue = next;
    }
}

BootConfig& GetBootConfig()
{
    // Its destructor clears it at process exit.
    static BootConfig s_Config;
    return s_Config;
}

bool LoadBootConfig(BootConfig& config, const char* const* arguments, int count, const char* path)
{
    dynamic_array<char> text(kMemTempAlloc);
    // The added byte holds the terminator that ParseConfigText stops at; an empty file thus parses
    // as an empty text. Failing here, before Clear, keeps the old entries.
    if (!ReadBootConfigFile(path, text) || text.emplace_back_uninitialized() == nullptr)
        return false;
    text.back() = '\0';
    config.Clear();
    config.ParseConfigText(text.data());
    // The arguments must come last: their keys replace values from the file, whereas the file's
    // lines would only append behind them.
    config.ParseCommandLine(arguments, count);
    return true;
}

bool LoadBootConfig(const char* const* arguments, int count, const char* pathFormat, ...)
{
    va_list args;
    va_start(args, pathFormat);
    va_list measure;
    // The first vsnprintf uses up the list it is given, so measuring works on a copy and args
    // stays fresh for the real formatting.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, pathFormat, measure);
    va_end(measure);
    dynamic_array<char> path(kMemTempAlloc);
    bool ok = length >= 0;
    if (ok)
    {
        // The measured length leaves out the terminator, hence one more.
        path.resize_uninitialized(static_cast<size_t>(length) + 1);
        ok = path.size() == static_cast<size_t>(length) + 1;
    }
    if (ok)
        std::vsnprintf(path.data(), path.size(), pathFormat, args);
    va_end(args);
    return ok && LoadBootConfig(GetBootConfig(), arguments, count, path.data());
}
