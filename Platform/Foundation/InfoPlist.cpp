#include "Platform/Foundation/InfoPlist.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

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

struct Tag
{
    TagKind kind = kOpenTag;
    const char* name = nullptr;
    size_t nameLength = 0;

    bool Is(TagKind wanted, const char* wantedName) const
    {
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

bool IsNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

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
    PlistCursor(const char* text, size_t length) : m_Position(text), m_End(text + length) {}

    bool AtEnd() const { return m_Position == m_End; }

    // Between the elements of the document: whitespace, comments, processing instructions (the
    // XML declaration) and the document type. False on one that is never closed.
    bool SkipProlog()
    {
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
            if (!StartsWith("<!--"))
                return true;
            if (!SkipPast("-->"))
                return false;
        }
    }

    // An opening, closing or empty-element tag; its attributes are passed over.
    bool ReadTag(Tag& tag)
    {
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
            if (tag.kind == kCloseTag)
                return false;
            if (*m_Position == '/')
            {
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
        out.clear();
        while (!AtEnd())
        {
            if (*m_Position == '<')
            {
                if (!StartsWith("<![CDATA["))
                    return true;
                m_Position += std::strlen("<![CDATA[");
                const char* section = m_Position;
                if (!SkipPast("]]>"))
                    return false;
                out.append(section, static_cast<size_t>(m_Position - 3 - section));
                continue;
            }
            const char* run = m_Position;
            while (m_Position != m_End && *m_Position != '<' && *m_Position != '&')
                ++m_Position;
            out.append(run, static_cast<size_t>(m_Position - run));
            if (!AtEnd() && *m_Position == '&' && !ReadEntity(out))
                return false;
        }
        return false;
    }

    // Everything up to the tag that closes open, which is consumed too.
    bool SkipElementContent(const Tag& open, int depth)
    {
        if (depth > kMaxSkipDepth)
            return false;
        core::string ignored;
        for (;;)
        {
            if (!ReadText(ignored))
                return false;
            if (StartsWith("<!--"))
            {
                if (!SkipPast("-->"))
                    return false;
                continue;
            }
            Tag tag;
            if (!ReadTag(tag))
                return false;
            if (tag.kind == kCloseTag)
                return tag.SameName(open);
            if (tag.kind == kOpenTag && !SkipElementContent(tag, depth + 1))
                return false;
        }
    }

private:
    bool StartsWith(const char* prefix) const
    {
        const size_t length = std::strlen(prefix);
        return static_cast<size_t>(m_End - m_Position) >= length && std::memcmp(m_Position, prefix, length) == 0;
    }

    void SkipSpace()
    {
        while (!AtEnd() && IsSpace(*m_Position))
            ++m_Position;
    }

    bool SkipPast(const char* terminator)
    {
        const size_t length = std::strlen(terminator);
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
        const char quote = *m_Position++;
        while (!AtEnd() && *m_Position != quote)
            ++m_Position;
        if (AtEnd())
            return false;
        ++m_Position;
        return true;
    }

    bool ReadEntity(core::string& out)
    {
        const char* start = m_Position + 1;
        const char* semicolon = start;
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
            if (length < 2 || start[0] != '#')
                return false;
            const bool hex = start[1] == 'x';
            const char* digit = start + (hex ? 2 : 1);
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
                if (code > 0x10FFFF)
                    return false;
            }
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

// The top-level dictionary's entries, or false for anything that is not a whole property list.
bool ParseDocument(PlistCursor& cursor, InfoPlist& values)
{
    Tag tag;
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
            if (!cursor.SkipSpaceAndComments() || !cursor.ReadTag(tag))
                return false;
            if (tag.Is(kCloseTag, "dict"))
                break;
            if (tag.Is(kEmptyTag, "key"))
                key.clear();
            else if (!tag.Is(kOpenTag, "key") || !cursor.ReadText(key) || !cursor.ReadTag(tag) ||
                     !tag.Is(kCloseTag, "key"))
                return false;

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
    return cursor.SkipProlog() && cursor.AtEnd();
}

bool ReadWholeFile(const core::string& path, core::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<uint64_t>(info.st_size) <= InfoPlist::kMaxFileSize;
    char buffer[4096];
    while (ok)
    {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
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

bool s_MainBundleRead = false;
} // namespace

bool InfoPlist::Parse(const char* text, size_t length)
{
    m_Entries.clear();
    PlistCursor cursor(text, length);
    if (ParseDocument(cursor, *this))
        return true;
    m_Entries.clear();
    return false;
}

bool InfoPlist::ReadFromBundle(const core::string& bundlePath)
{
    m_Entries.clear();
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

void InfoPlist::SetString(const core::string& key, const core::string& value)
{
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
    Mutex::AutoLock lock(MainBundleMutex());
    if (!s_MainBundleRead)
    {
        const core::string bundle = ShellBundlePath();
        if (!bundle.empty())
        {
            MainBundleValues().ReadFromBundle(bundle);
            s_MainBundleRead = true;
        }
    }
    return MainBundleValues().GetString(key, value);
}

void InfoPlist::SetMainBundleForTests(const InfoPlist* values)
{
    Mutex::AutoLock lock(MainBundleMutex());
    MainBundleValues() = values != nullptr ? *values : InfoPlist();
    s_MainBundleRead = values != nullptr;
}
