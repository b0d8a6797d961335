/*
 * Reads an XML property list into three keyed lists: strings, numbers and string arrays. A cursor
 * walks the text once from front to back; ParseDocument asks it for one tag at a time and stores
 * what it understands through the setters, and a failed step makes Parse drop everything stored so
 * far. The getters then search one list by key. The main bundle's values are a single shared
 * instance, filled from the bundle's file on first use, and they are read, filled and replaced
 * under one mutex.
 */
#include "Platform/Foundation/InfoPlist.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Platform/Foundation/ShellFolders.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// Nested arrays and dictionaries that are passed over; deeper ones are hostile, not a bundle's.
const int kMaxSkipDepth = 64;

enum TagKind
{
    kOpenTag,
    kCloseTag,
    kEmptyTag,
};

// The name points into the text being parsed and has no terminating null, so a tag may be used
// only while that text lives.
struct Tag
{
    TagKind kind = kOpenTag;
    const char* name = nullptr;
    size_t nameLength = 0;

    bool Is(TagKind wanted, const char* wantedName) const
    {
        // The length is compared first, so memcmp stays inside both names and "str" does not match
        // "string".
        return kind == wanted && nameLength == std::strlen(wantedName) &&
               std::memcmp(name, wantedName, nameLength) == 0;
    }
    bool SameName(const Tag& other) const
    {
        return nameLength == other.nameLength && std::memcmp(name, other.name, nameLength) == 0;
    }
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// ASCII only: a byte above 0x7F matches nothing here, so a tag whose name starts with one fails to
// read.
bool IsNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Expects a code point no greater than 0x10FFFF, which ReadEntity has checked, so four bytes are
// enough. For example 0x20AC takes the three-byte form: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2
// 82 AC.
void AppendUTF8(core::string& out, uint32_t code)
{
    char bytes[4];
    size_t count;
    if (code < 0x80)
    {
        bytes[0] = static_cast<char>(code);
        count = 1;
    }
    else if (code < 0x800)
    {
        bytes[0] = static_cast<char>(0xC0 | (code >> 6));
        bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
        count = 2;
    }
    else if (code < 0x10000)
    {
        bytes[0] = static_cast<char>(0xE0 | (code >> 12));
        bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
        count = 3;
    }
    else
    {
        bytes[0] = static_cast<char>(0xF0 | (code >> 18));
        bytes[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes[3] = static_cast<char>(0x80 | (code & 0x3F));
        count = 4;
    }
    out.append(bytes, count);
}

// The XML of a property list, read through a position that every step checks against the end.
class PlistCursor
{
public:
    // The cursor keeps pointers and copies nothing, so the text must outlive it. The end comes
    // from the length, not from a terminating null.
    PlistCursor(const char* text, size_t length) : m_Position(text), m_End(text + length) {}

    bool AtEnd() const { return m_Position == m_End; }

    // Between the elements of the document: whitespace, comments, processing instructions (the
    // XML declaration) and the document type. False on one that is never closed.
    bool SkipProlog()
    {
        // Each turn passes over one construct, in whatever order they come. Reaching the end of
        // the text also returns true, which lets ParseDocument use this again after the last tag.
        for (;;)
        {
            SkipSpace();
            if (StartsWith("<!--"))
            {
                if (!SkipPast("-->"))
                    return false;
            }
            else if (StartsWith("<?"))
            {
                if (!SkipPast("?>"))
                    return false;
            }
            else if (StartsWith("<!DOCTYPE"))
            {
                if (!SkipDocumentType())
                    return false;
            }
            else
                return true;
        }
    }

    // Between the elements inside the dictionary only whitespace and comments may stand.
    bool SkipSpaceAndComments()
    {
        for (;;)
        {
            SkipSpace();
            // True means only that no comment starts here; at the end of the text it is true as
            // well, and the ReadTag that callers make next is what fails.
            if (!StartsWith("<!--"))
                return true;
            if (!SkipPast("-->"))
                return false;
        }
    }

    // An opening, closing or empty-element tag; its attributes are passed over.
    bool ReadTag(Tag& tag)
    {
        // The position must already be on the '<'. After a failure it may be left inside the tag,
        // so callers give up instead of trying another read.
        if (AtEnd() || *m_Position != '<')
            return false;
        ++m_Position;
        tag.kind = kOpenTag;
        if (!AtEnd() && *m_Position == '/')
        {
            tag.kind = kCloseTag;
            ++m_Position;
        }
        if (!ReadName(tag.name, tag.nameLength))
            return false;
        for (;;)
        {
            SkipSpace();
            if (AtEnd())
                return false;
            if (*m_Position == '>')
            {
                ++m_Position;
                return true;
            }
            // After the name a closing tag may hold nothing but whitespace, so attributes and a
            // trailing slash are refused.
            if (tag.kind == kCloseTag)
                return false;
            if (*m_Position == '/')
            {
                // The '>' must follow the slash directly; a space between the two makes the tag
                // malformed.
                ++m_Position;
                if (AtEnd() || *m_Position != '>')
                    return false;
                ++m_Position;
                tag.kind = kEmptyTag;
                return true;
            }
            if (!SkipAttribute())
                return false;
        }
    }

    // The characters up to the next tag, entities decoded and character-data sections taken as
    // they are. False when the text runs to the end of the file (an element left open) or holds an
    // entity XML does not define.
    bool ReadText(core::string& out)
    {
        // Callers reuse one string for many elements, so the text of the last one is dropped
        // first.
        out.clear();
        while (!AtEnd())
        {
            if (*m_Position == '<')
            {
                // On success the position stays on the '<', so that the caller's next ReadTag
                // reads the tag that ended the text.
                if (!StartsWith("<![CDATA["))
                    return true;
                m_Position += std::strlen("<![CDATA[");
                const char* section = m_Position;
                if (!SkipPast("]]>"))
                    return false;
                // SkipPast has moved beyond the three-character terminator, so it is taken off
                // again: for a section holding "ab" the position is 5 past its start, and 5 - 3 =
                // 2 characters are copied.
                out.append(section, static_cast<size_t>(m_Position - 3 - section));
                // Text after the section belongs to the same element and is appended to the same
                // string.
                continue;
            }
            const char* run = m_Position;
            while (m_Position != m_End && *m_Position != '<' && *m_Position != '&')
                ++m_Position;
            out.append(run, static_cast<size_t>(m_Position - run));
            // ReadEntity appends the decoded character and steps past the semicolon, so the loop
            // goes on with the next plain run.
            if (!AtEnd() && *m_Position == '&' && !ReadEntity(out))
                return false;
        }
        return false;
    }

    // Everything up to the tag that closes open, which is consumed too.
    bool SkipElementContent(const Tag& open, int depth)
    {
        // Each level of nesting costs one recursive call, so the limit bounds the stack used.
        // Depth 64 is still read; 65 fails the whole document.
        if (depth > kMaxSkipDepth)
            return false;
        core::string ignored;
        for (;;)
        {
            // The text is thrown away but still has to be well-formed: an undefined entity inside
            // a skipped element fails the parse.
            if (!ReadText(ignored))
                return false;
            // ReadText stops at a comment as at any '<', and ReadTag would refuse the '!' after
            // it, so comments are passed over before a tag is tried.
            if (StartsWith("<!--"))
            {
                if (!SkipPast("-->"))
                    return false;
                continue;
            }
            Tag tag;
            if (!ReadTag(tag))
                return false;
            // Nested elements consume their own closing tags, so the first one seen here must
            // carry the name of the opening tag; otherwise the elements overlap.
            if (tag.kind == kCloseTag)
                return tag.SameName(open);
            // An empty-element tag has no content and no closing tag, so it needs no call of its
            // own.
            if (tag.kind == kOpenTag && !SkipElementContent(tag, depth + 1))
                return false;
        }
    }

private:
    bool StartsWith(const char* prefix) const
    {
        const size_t length = std::strlen(prefix);
        // The remaining length is tested first, which keeps memcmp from reading beyond the end of
        // the text.
        return static_cast<size_t>(m_End - m_Position) >= length && std::memcmp(m_Position, prefix, length) == 0;
    }

    void SkipSpace()
    {
        while (!AtEnd() && IsSpace(*m_Position))
            ++m_Position;
    }

    // Leaves the position just after the terminator, or at the end of the text when there is none.
    bool SkipPast(const char* terminator)
    {
        const size_t length = std::strlen(terminator);
        // The loop ends once fewer bytes remain than the terminator has, so each comparison stays
        // within the text.
        for (; static_cast<size_t>(m_End - m_Position) >= length; ++m_Position)
        {
            if (std::memcmp(m_Position, terminator, length) == 0)
            {
                m_Position += length;
                return true;
            }
        }
        m_Position = m_End;
        return false;
    }

    // Quoted identifiers may hold '>', and an internal subset in brackets may hold whole tags.
    bool SkipDocumentType()
    {
        // Holds the quote character that is open, or 0. Only the same character closes it, so an
        // apostrophe inside double quotes changes nothing, and brackets or '>' inside quotes are
        // not looked at.
        char quote = 0;
        bool inSubset = false;
        for (; !AtEnd(); ++m_Position)
        {
            const char c = *m_Position;
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '[')
                inSubset = true;
            else if (c == ']')
                inSubset = false;
            else if (c == '>' && !inSubset)
            {
                ++m_Position;
                return true;
            }
        }
        return false;
    }

    // The name is returned as a pointer into the text. The length is set only on success.
    bool ReadName(const char*& name, size_t& length)
    {
        name = m_Position;
        if (AtEnd() || !IsNameStart(*m_Position))
            return false;
        while (!AtEnd() && IsNameChar(*m_Position))
            ++m_Position;
        length = static_cast<size_t>(m_Position - name);
        return true;
    }

    // Takes a name, '=' and a quoted value, with whitespace allowed around the '='. An attribute
    // without a value or without quotes is malformed.
    bool SkipAttribute()
    {
        const char* name;
        size_t length;
        if (!ReadName(name, length))
            return false;
        SkipSpace();
        if (AtEnd() || *m_Position != '=')
            return false;
        ++m_Position;
        SkipSpace();
        if (AtEnd() || (*m_Position != '"' && *m_Position != '\''))
            return false;
        // The value runs to the same kind of quote that opened it, so the other kind, '>' and '/'
        // may all stand inside.
        const char quote = *m_Position++;
        while (!AtEnd() && *m_Position != quote)
            ++m_Position;
        if (AtEnd())
            return false;
        ++m_Position;
        return true;
    }

    // Called with the position on the '&'. The position moves only when the entity is accepted.
    bool ReadEntity(core::string& out)
    {
        const char* start = m_Position + 1;
        const char* semicolon = start;
        // The search gives up after ten characters, so a stray '&' does not scan the rest of the
        // file. The highest code point written in hexadecimal, "#x10FFFF", needs eight.
        while (semicolon != m_End && *semicolon != ';' && semicolon - start < 10)
            ++semicolon;
        if (semicolon == m_End || *semicolon != ';')
            return false;
        const size_t length = static_cast<size_t>(semicolon - start);
        struct Named
        {
            const char* name;
            char character;
        };
        static const Named kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool known = false;
        for (const Named& entity : kNamed)
        {
            if (length == std::strlen(entity.name) && std::memcmp(start, entity.name, length) == 0)
            {
                out.push_back(entity.character);
                known = true;
            }
        }
        if (!known)
        {
            // Anything that is not one of the five names must be a character reference, which
            // needs '#' and at least one more character.
            if (length < 2 || start[0] != '#')
                return false;
            const bool hex = start[1] == 'x';
            // Both forms reach the same code: "#x41" gives 4 * 16 + 1 = 65 and "#65" gives 6 * 10
            // + 5 = 65, the letter A.
            const char* digit = start + (hex ? 2 : 1);
            // "#x" with no digits after it would otherwise decode as 0 without entering the loop.
            if (digit == semicolon)
                return false;
            uint32_t code = 0;
            for (; digit != semicolon; ++digit)
            {
                const char c = *digit;
                uint32_t value;
                if (c >= '0' && c <= '9')
                    value = static_cast<uint32_t>(c - '0');
                else if (hex && c >= 'a' && c <= 'f')
                    value = static_cast<uint32_t>(c - 'a' + 10);
                else if (hex && c >= 'A' && c <= 'F')
                    value = static_cast<uint32_t>(c - 'A' + 10);
                else
                    return false;
                code = code * (hex ? 16 : 10) + value;
                // Testing after every digit also prevents overflow: the largest code kept,
                // 0x10FFFF, times 16 plus 15 still fits in 32 bits.
                if (code > 0x10FFFF)
                    return false;
            }
            // Zero and the surrogate halves are not characters in XML, and surrogates have no
            // valid UTF-8 form.
            if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            AppendUTF8(out, code);
        }
        m_Position = semicolon + 1;
        return true;
    }

    const char* m_Position;
    const char* m_End;
};

// Decimal or hexadecimal integers, decimal reals; surrounding whitespace is allowed. A number that
// does not read is passed over, as a value of an unknown kind.
bool ParseNumber(const core::string& text, bool integer, double& number)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // The conversions set errno on a range error but do not clear it on success, so a value left
    // by an earlier call would look like a failure.
    errno = 0;
    if (integer)
        number = static_cast<double>(std::strtoll(begin, &end, 0));
    else
        number = std::strtod(begin, &end);
    // No digits leaves end at begin. An integer beyond 64 bits reports a range error and is
    // refused, not clamped.
    if (end == begin || errno != 0)
        return false;
    while (*end != '\0' && IsSpace(*end))
        ++end;
    // Anything but whitespace after the number refuses it, so "12px" is no number. strtod also
    // accepts words such as "inf" and "nan", which isfinite turns away.
    return *end == '\0' && std::isfinite(number);
}

// The strings of an array whose opening tag is read; other elements are passed over.
bool ReadStringArray(PlistCursor& cursor, std::vector<core::string>& items)
{
    Tag tag;
    core::string value;
    for (;;)
    {
        if (!cursor.SkipSpaceAndComments() || !cursor.ReadTag(tag))
            return false;
        // The closing tag is consumed, so the caller goes on with whatever follows the array.
        if (tag.Is(kCloseTag, "array"))
            return true;
        if (tag.Is(kOpenTag, "string"))
        {
            // ReadText stops at the next '<', and the tag there must close the string; an element
            // nested inside a string fails the document.
            if (!cursor.ReadText(value) || !cursor.ReadTag(tag) || !tag.Is(kCloseTag, "string"))
                return false;
            items.push_back(value);
        }
        else if (tag.Is(kEmptyTag, "string"))
            items.emplace_back();
        else if (tag.kind == kCloseTag)
            return false;
        else if (tag.kind == kOpenTag && !cursor.SkipElementContent(tag, 2))
            return false;
    }
}

// The top-level dictionary's entries, or false for anything that is not a whole property list.
bool ParseDocument(PlistCursor& cursor, InfoPlist& values)
{
    Tag tag;
    // The steps run left to right and stop at the first failure, so the tag is looked at only
    // after it was read.
    if (!cursor.SkipProlog() || !cursor.ReadTag(tag) || !tag.Is(kOpenTag, "plist"))
        return false;
    if (!cursor.SkipSpaceAndComments() || !cursor.ReadTag(tag))
        return false;
    if (tag.Is(kOpenTag, "dict"))
    {
        core::string key;
        core::string value;
        for (;;)
        {
            // Each turn reads one key and its value; the closing tag of the dictionary is accepted
            // only where a key could start.
            if (!cursor.SkipSpaceAndComments() || !cursor.ReadTag(tag))
                return false;
            if (tag.Is(kCloseTag, "dict"))
                break;
            // An empty key element is a valid key of no characters. The string still holds the
            // previous key, so it has to be cleared.
            if (tag.Is(kEmptyTag, "key"))
                key.clear();
            else if (!tag.Is(kOpenTag, "key") || !cursor.ReadText(key) || !cursor.ReadTag(tag) ||
                     !tag.Is(kCloseTag, "key"))
                return false;

            // A value has to follow its key. If the dictionary closes here instead, the closing
            // tag falls through to the failing branch below.
            if (!cursor.SkipSpaceAndComments() || !cursor.ReadTag(tag))
                return false;
            if (tag.Is(kOpenTag, "string"))
            {
                if (!cursor.ReadText(value) || !cursor.ReadTag(tag) || !tag.Is(kCloseTag, "string"))
                    return false;
                values.SetString(key, value);
            }
            else if (tag.Is(kEmptyTag, "string"))
                values.SetString(key, core::string());
            else if (tag.Is(kEmptyTag, "true") || tag.Is(kEmptyTag, "false"))
                values.SetNumber(key, tag.Is(kEmptyTag, "true") ? 1.0 : 0.0, true);
            else if (tag.Is(kOpenTag, "integer") || tag.Is(kOpenTag, "real"))
            {
                // The next ReadTag overwrites tag, so the opening one is copied to check that an
                // integer is not closed as a real, and to choose the conversion afterwards.
                const Tag open = tag;
                if (!cursor.ReadText(value) || !cursor.ReadTag(tag) || tag.kind != kCloseTag || !tag.SameName(open))
                    return false;
                double number;
                // Text that is no number stores nothing for the key, and the document is still
                // read to its end.
                if (ParseNumber(value, open.Is(kOpenTag, "integer"), number))
                    values.SetNumber(key, number);
            }
            else if (tag.Is(kOpenTag, "array"))
            {
                std::vector<core::string> items;
                if (!ReadStringArray(cursor, items))
                    return false;
                values.SetStringArray(key, items);
            }
            else if (tag.kind == kCloseTag)
                return false;
            else if (tag.kind == kOpenTag && !cursor.SkipElementContent(tag, 1))
                return false;
        }
    }
    else if (!tag.Is(kEmptyTag, "dict"))
        return false;
    if (!cursor.SkipSpaceAndComments() || !cursor.ReadTag(tag) || !tag.Is(kCloseTag, "plist"))
        return false;
    // After the root element only whitespace, comments, processing instructions or a document type
    // may follow. Any other trailing text makes the whole document invalid.
    return cursor.SkipProlog() && cursor.AtEnd();
}

// Appends to bytes, so the caller passes an empty string; after a failure it may hold part of the
// file.
bool ReadWholeFile(const core::string& path, core::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    // The mode and size are looked at only when fstat succeeded. A folder or a device is refused,
    // as its size would say nothing about what a read returns.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<uint64_t>(info.st_size) <= InfoPlist::kMaxFileSize;
    char buffer[4096];
    while (ok)
    {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        // A signal that interrupts the read before any data arrived is not an error, so the read
        // is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            // Zero is the end of the file and means success; a negative count is a read error.
            ok = got == 0;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
        // The file may have grown since it was measured.
        ok = bytes.size() <= InfoPlist::kMaxFileSize;
    }
    ::close(fd);
    return ok;
}

// A local static is built on its first use, and that is thread-safe in C++, so the lock works even
// for callers that run during static initialisation.
Mutex& MainBundleMutex()
{
    static Mutex mutex;
    return mutex;
}

InfoPlist& MainBundleValues()
{
    static InfoPlist values;
    return values;
}

// Guarded by MainBundleMutex. True once the bundle's file was tried or values were pinned.
bool s_MainBundleRead = false;

// The main bundle's values, read on first use, under the lock.
template <typename Getter> bool ReadMainBundle(Getter get)
{
    // The lock is held until the getter has copied its result out, so no other thread can replace
    // the values while they are being searched.
    Mutex::AutoLock lock(MainBundleMutex());
    if (!s_MainBundleRead)
    {
        const core::string bundle = ShellFolderBundlePath();
        if (!bundle.empty())
        {
            MainBundleValues().ReadFromBundle(bundle);
            // Set whatever the read returned: a missing or malformed file counts as having no
            // values and is not opened again on each call. Only an empty bundle path leaves the
            // flag down.
            s_MainBundleRead = true;
        }
    }
    return get(MainBundleValues());
}
} // namespace

void InfoPlist::Clear()
{
    m_Entries.clear();
    m_Numbers.clear();
    m_Arrays.clear();
}

bool InfoPlist::Parse(const char* text, size_t length)
{
    Clear();
    PlistCursor cursor(text, length);
    // Entries are stored while the text is being read, so an error near its end leaves earlier
    // ones behind; the second Clear removes them.
    if (ParseDocument(cursor, *this))
        return true;
    Clear();
    return false;
}

bool InfoPlist::ReadFromBundle(const core::string& bundlePath)
{
    // Parse clears too, but it is not reached when the file cannot be read, and old values must
    // not survive that.
    Clear();
    core::string bytes;
    if (!ReadWholeFile(AppendPathName(bundlePath, kFileName), bytes))
        return false;
    return Parse(bytes.c_str(), bytes.size());
}

bool InfoPlist::GetString(const char* key, core::string& value) const
{
    for (const auto& entry : m_Entries)
    {
        if (entry.first.compare(key) == 0)
        {
            value = entry.second;
            return true;
        }
    }
    return false;
}

// The setters call this before they store, which keeps a key in at most one of the three lists and
// at most once there. SetString passes false because it overwrites an existing string in place.
void InfoPlist::Forget(const core::string& key, bool strings)
{
    auto erase = [&key](auto& entries)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it)
        {
            if (it->first == key)
            {
                // Erasing invalidates the iterator, so the search has to stop here; the key has no
                // second entry to look for.
                entries.erase(it);
                return;
            }
        }
    };
    if (strings)
        erase(m_Entries);
    erase(m_Numbers);
    erase(m_Arrays);
}

bool InfoPlist::GetBool(const char* key, bool& value) const
{
    for (const auto& entry : m_Numbers)
    {
        if (entry.first.compare(key) == 0)
        {
            // The isBoolean mark is not consulted, so the number 1 and the value true read alike.
            value = entry.second.value != 0.0;
            return true;
        }
    }
    return false;
}

bool InfoPlist::GetInteger(const char* key, int64_t& value) const
{
    for (const auto& entry : m_Numbers)
    {
        if (entry.first.compare(key) == 0)
        {
            // Out of range saturates rather than overflowing the conversion.
            const double number = entry.second.value;
            // The bounds lie just inside 2^63, about 9.223e18, so a finite number that reaches the
            // cast fits in 64 bits. 1e19 gives INT64_MAX, and -3.9 gives -3.
            value = number >= 9.2e18 ? INT64_MAX : number <= -9.2e18 ? INT64_MIN : static_cast<int64_t>(number);
            return true;
        }
    }
    return false;
}

void InfoPlist::SetNumber(const core::string& key, double value, bool isBoolean)
{
    // The string goes as well, since a key that becomes a number may no longer answer GetString.
    Forget(key, true);
    m_Numbers.emplace_back(key, Number{value, isBoolean});
}

bool InfoPlist::GetStringArray(const char* key, std::vector<core::string>& value) const
{
    for (const auto& entry : m_Arrays)
    {
        if (entry.first.compare(key) == 0)
        {
            value = entry.second;
            return true;
        }
    }
    return false;
}

void InfoPlist::SetStringArray(const core::string& key, const std::vector<core::string>& value)
{
    Forget(key, true);
    m_Arrays.emplace_back(key, value);
}

void InfoPlist::SetString(const core::string& key, const core::string& value)
{
    Forget(key, false);
    for (auto& entry : m_Entries)
    {
        if (entry.first.compare(key) == 0)
        {
            entry.second = value;
            return;
        }
    }
    m_Entries.emplace_back(key, value);
}

bool InfoPlist::GetMainBundleString(const char* key, core::string& value)
{
    // The lambda captures by reference, which holds because ReadMainBundle runs it before
    // returning.
    return ReadMainBundle([&](const InfoPlist& values) { return values.GetString(key, value); });
}

bool InfoPlist::GetMainBundleBool(const char* key, bool& value)
{
    return ReadMainBundle([&](const InfoPlist& values) { return values.GetBool(key, value); });
}

bool InfoPlist::GetMainBundleInteger(const char* key, int64_t& value)
{
    return ReadMainBundle([&](const InfoPlist& values) { return values.GetInteger(key, value); });
}

bool InfoPlist::GetMainBundleStringArray(const char* key, std::vector<core::string>& value)
{
    return ReadMainBundle([&](const InfoPlist& values) { return values.GetStringArray(key, value); });
}

void InfoPlist::SetMainBundleForTests(const InfoPlist* values)
{
    Mutex::AutoLock lock(MainBundleMutex());
    // The values are copied, so the caller's object may go away afterwards. Null stores an empty
    // set and lowers the flag, and the two must change under the same lock.
    MainBundleValues() = values != nullptr ? *values : InfoPlist();
    s_MainBundleRead = values != nullptr;
}
