/*
 * Parses, resolves and prints URIs for the managed Uri class. A constructor turns the managed text
 * into UTF-8, splits it into UriParts, normalises it if it is absolute, and stores the components
 * as managed strings. Getters that need several components rebuild the UriParts from those fields,
 * and escaping happens only on the way out, so the fields hold the text unescaped or as written. A
 * component that was absent is stored as null and one that was present but empty as an empty
 * string; that difference must survive every step. Most getters demand an absolute URI and raise
 * otherwise.
 */
#include "Platform/VO2ROD/CorlibUri.h"
#include <algorithm>
#include <cstring>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
struct System_UriKind
{
    int32_t value__;
};

// A reference split into its RFC 3986 components, as UTF-8 text.
struct UriParts
{
    // The has flags tell an absent component from an empty one: "a?" has an empty query, while "a"
    // has none, and only the first prints a question mark.
    bool absolute = false;
    std::string scheme;
    bool hasAuthority = false;
    bool hasUserInfo = false;
    std::string userInfo;
    std::string host;
    // -1 means that no port was written, or that the one written was the scheme's default.
    int32_t port = -1;
    std::string path;
    bool hasQuery = false;
    std::string query;
    bool hasFragment = false;
    std::string fragment;
};

[[noreturn]] void RaiseUriFormat(const char* message)
{
    // The exception class is looked up in the image that holds Uri, because it is registered in
    // System.dll beside it.
    ScriptingObject* exception = scripting_exception_from_name_msg(
        scripting_class_get_image(VO2ROD_CLASS(System_Uri)), "System", "UriFormatException", message);
    scripting_raise_exception(exception);
}

[[noreturn]] void RaiseRelative()
{
    RaiseCorlibException("System", "InvalidOperationException", "This operation is not supported for a relative URI.");
}

bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHex(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string Lower(std::string text)
{
    // Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
    // stay intact.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string TrimSpaces(const std::string& text)
{
    const char* space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return std::string();
    // A character that is not a space exists by now, so the backward search cannot fail. For "  a
    // b " first is 2 and the last is 4, which gives the 3 characters "a b".
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The length of a scheme and its colon at the start, 0 for none. One letter is a drive, not a scheme.
size_t SchemeLength(const std::string& text)
{
    if (text.empty() || !IsAlpha(text[0]))
        return 0;
    size_t i = 1;
    while (i < text.size() && (IsAlpha(text[i]) || IsDigit(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.'))
        ++i;
    return i >= 2 && i < text.size() && text[i] == ':' ? i + 1 : 0;
}

bool IsHierarchical(const std::string& scheme)
{
    // Only these schemes must have an authority (file gets an empty one), lose a default port and
    // have their path cleaned when parsed. Schemes must arrive in lower case, as Parse stores
    // them.
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "ws" || scheme == "wss" ||
           scheme == "file";
}

int32_t DefaultPort(const std::string& scheme)
{
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    // This equals the value for no port, so a scheme without a default never matches a port that
    // was written.
    return -1;
}

void ParseAuthority(const std::string& authority, UriParts& parts)
{
    size_t hostStart = 0;
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
    {
        parts.hasUserInfo = true;
        parts.userInfo = authority.substr(0, at);
        hostStart = at + 1;
    }
    size_t hostEnd = authority.size();
    // An IPv6 literal has colons of its own, so the port's colon is sought after the closing
    // bracket. In "[::1]:80" the bracket is at 4 and the colon at 5, leaving "[::1]" as the host.
    const size_t bracket = authority.find(']', hostStart);
    const size_t colon = authority.find(':', bracket != std::string::npos ? bracket : hostStart);
    if (colon != std::string::npos)
    {
        hostEnd = colon;
        const std::string port = authority.substr(colon + 1);
        // Five digits at most keep the sum at 99999 or below, so it cannot overflow before the
        // range test.
        if (port.size() > 5)
            RaiseUriFormat("Invalid URI: Invalid port specified.");
        int32_t value = 0;
        for (char c : port)
        {
            if (!IsDigit(c))
                RaiseUriFormat("Invalid URI: Invalid port specified.");
            value = value * 10 + (c - '0');
        }
        if (value > 65535)
            RaiseUriFormat("Invalid URI: Invalid port specified.");
        // A colon with nothing after it is accepted and counts as no port.
        parts.port = port.empty() ? -1 : value;
    }
    parts.host = Lower(authority.substr(hostStart, hostEnd - hostStart));
    // Bytes from 0x80 up pass, which lets non-ASCII names through as UTF-8; the cast is needed
    // where char is signed. An empty host passes too, and NormaliseAbsolute decides whether the
    // scheme allows it.
    for (char c : parts.host)
        if (!(IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '[' || c == ']' || c == ':' ||
              static_cast<unsigned char>(c) >= 0x80))
            RaiseUriFormat("Invalid URI: The hostname could not be parsed.");
}

// RFC 3986 5.2.4.
std::string RemoveDotSegments(const std::string& path)
{
    std::string input = path;
    std::string output;
    // Each turn drops a dot segment or moves one segment to the output. For "/a/b/../c" the output
    // grows to "/a/b", falls back to "/a" at "/../", and ends as "/a/c".
    while (!input.empty())
    {
        if (input.compare(0, 3, "../") == 0)
            input.erase(0, 3);
        else if (input.compare(0, 2, "./") == 0)
            input.erase(0, 2);
        else if (input.compare(0, 3, "/./") == 0)
            input.erase(0, 2);
        else if (input == "/.")
            input = "/";
        else if (input.compare(0, 4, "/../") == 0 || input == "/..")
        {
            // A size of 3 means the input is exactly "/.."; otherwise the cut keeps the slash that
            // begins the next segment, so "/../c" becomes "/c".
            input = input.size() == 3 ? std::string("/") : input.substr(3);
            const size_t last = output.rfind('/');
            // Removes the last segment with its slash. With no slash in the output everything
            // goes, so a ".." at the root has no effect.
            output.erase(last == std::string::npos ? 0 : last);
        }
        else if (input == "." || input == "..")
            input.clear();
        else
        {
            // The search skips a leading slash, which belongs to the segment being moved. At least
            // one character therefore moves each time and the loop ends.
            const size_t next = input.find('/', input[0] == '/' ? 1 : 0);
            output += input.substr(0, next);
            input.erase(0, next == std::string::npos ? input.size() : next);
        }
    }
    return output;
}

void NormaliseAbsolute(UriParts& parts)
{
    if (!IsHierarchical(parts.scheme))
        return;
    if (parts.scheme == "file" && !parts.hasAuthority)
        parts.hasAuthority = true; // "file:/x" names the local file "/x"
    if (!parts.hasAuthority || (parts.host.empty() && parts.scheme != "file"))
        RaiseUriFormat("Invalid URI: The hostname could not be parsed.");
    if (parts.port == DefaultPort(parts.scheme))
        parts.port = -1;
    parts.path = RemoveDotSegments(parts.path);
    if (parts.path.empty() || parts.path[0] != '/')
        parts.path.insert(0, "/");
}

UriParts Parse(const std::string& written, int32_t kind)
{
    if (written.empty() && kind == kUriKindAbsolute)
        RaiseUriFormat("Invalid URI: The URI is empty.");
    // Text declared relative keeps its outer spaces; for the other kinds they are dropped before
    // the scheme is sought. Text of spaces alone is then empty, which fails as absolute but makes
    // an empty relative reference when either kind is allowed.
    const std::string text = kind == kUriKindRelative ? written : TrimSpaces(written);
    UriParts parts;
    size_t i = SchemeLength(text);
    if (i != 0)
    {
        parts.absolute = true;
        parts.scheme = Lower(text.substr(0, i - 1));
    }
    if (parts.absolute && kind == kUriKindRelative)
        RaiseUriFormat("Invalid URI: A relative URI cannot be created because the 'uriString' parameter "
                       "represents an absolute URI.");
    if (!parts.absolute && kind == kUriKindAbsolute)
        RaiseUriFormat("Invalid URI: The format of the URI could not be determined.");
    // This is tested without a scheme too, so "//host/x" becomes a relative reference with an
    // authority of its own.
    if (text.compare(i, 2, "//") == 0)
    {
        parts.hasAuthority = true;
        const size_t end = text.find_first_of("/?#", i + 2);
        ParseAuthority(text.substr(i + 2, end == std::string::npos ? std::string::npos : end - i - 2), parts);
        i = end == std::string::npos ? text.size() : end;
    }
    const size_t fragment = text.find('#', i);
    const size_t query = text.find('?', i);
    // npos is the largest size_t, so the minimum is the nearer mark, or npos when there is neither
    // and the path runs to the end.
    const size_t pathEnd = std::min(fragment, query);
    parts.path = text.substr(i, pathEnd == std::string::npos ? std::string::npos : pathEnd - i);
    // A question mark after the # belongs to the fragment: "a#b?c" has the path "a", no query and
    // the fragment "b?c".
    if (query != std::string::npos && query < fragment)
    {
        parts.hasQuery = true;
        parts.query = text.substr(query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1);
    }
    if (fragment != std::string::npos)
    {
        parts.hasFragment = true;
        parts.fragment = text.substr(fragment + 1);
    }
    // A relative reference keeps its dot segments, because "../c" has a meaning only once Resolve
    // joins it to a base.
    if (parts.absolute)
        NormaliseAbsolute(parts);
    return parts;
}

// RFC 3986 5.2.2, with the base's path merged as 5.2.3 says.
UriParts Resolve(const UriParts& base, const UriParts& reference)
{
    if (reference.absolute)
        return reference;
    // Starting from a copy of the base passes on its scheme, user information, host and port; the
    // branches below replace what the reference supplies.
    UriParts target = base;
    // The fragment comes from the reference alone, so the base's is dropped even when the
    // reference has none.
    target.hasFragment = reference.hasFragment;
    target.fragment = reference.fragment;
    if (reference.hasAuthority)
    {
        target.hasUserInfo = reference.hasUserInfo;
        target.userInfo = reference.userInfo;
        target.host = reference.host;
        target.port = reference.port;
        target.path = reference.path;
        target.hasQuery = reference.hasQuery;
        target.query = reference.query;
    }
    else if (reference.path.empty())
    {
        if (reference.hasQuery)
        {
            target.hasQuery = true;
            target.query = reference.query;
        }
    }
    else
    {
        if (reference.path[0] == '/')
            target.path = reference.path;
        else if (base.hasAuthority && base.path.empty())
            target.path = "/" + reference.path;
        else
        {
            // The base's last segment gives way to the reference. Base path "/a/b" with "../c"
            // makes "/a/../c", which dot removal turns into "/c".
            const size_t slash = base.path.rfind('/');
            target.path = (slash == std::string::npos ? std::string() : base.path.substr(0, slash + 1)) + reference.path;
        }
        target.hasQuery = reference.hasQuery;
        target.query = reference.query;
    }
    // NormaliseAbsolute cleans the path of hierarchical schemes only, so the others are cleaned
    // here.
    if (!IsHierarchical(target.scheme))
        target.path = RemoveDotSegments(target.path);
    NormaliseAbsolute(target);
    return target;
}

// Percent-encodes what may not stand in the component; valid escapes are kept as written.
std::string Escape(const std::string& text, const char* alsoAllowed)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // strchr also finds the terminating zero, hence the tests for c != 0. A percent sign stays
        // only before two hex digits: "100%" becomes "100%25", while "%41" is kept, so escaping
        // the result again changes nothing.
        const bool keep = IsAlpha(static_cast<char>(c)) || IsDigit(static_cast<char>(c)) ||
                          (c != 0 && std::strchr("-._~!$&'()*+,;=:@/", c) != nullptr) ||
                          (c != 0 && std::strchr(alsoAllowed, c) != nullptr) ||
                          (c == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]));
        if (keep)
            out += static_cast<char>(c);
        else
        {
            out += '%';
            // Works byte by byte on the UTF-8 text: a space gives "%20" and "é", the bytes C3 A9,
            // gives "%C3%A9". As c is unsigned, the shift yields an index from 0 to 15.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Text(ScriptingString* string)
{
    return scripting_string_to_utf8(string);
}

ScriptingString* NewText(const std::string& text)
{
    // The length is passed along, so an embedded zero does not mark the end of the text.
    return scripting_string_new_len(text.data(), text.size());
}

// The inverse of Store: a field that is not null sets its has flag. A component added to one must
// be added to the other, or Resolve and the getters lose it.
UriParts PartsOf(System_Uri* self)
{
    UriParts parts;
    parts.absolute = self->m_IsAbsolute;
    parts.scheme = Text(self->m_Scheme);
    parts.hasAuthority = self->m_Host != nullptr;
    parts.hasUserInfo = self->m_UserInfo != nullptr;
    parts.userInfo = Text(self->m_UserInfo);
    parts.host = Text(self->m_Host);
    parts.port = self->m_Port;
    parts.path = Text(self->m_Path);
    parts.hasQuery = self->m_Query != nullptr;
    parts.query = Text(self->m_Query);
    parts.hasFragment = self->m_Fragment != nullptr;
    parts.fragment = Text(self->m_Fragment);
    return parts;
}

void Store(System_Uri* self, const UriParts& parts, ScriptingString* written)
{
    // The text is kept exactly as passed in, and is what OriginalString returns; the components
    // below may differ from it in case, port or dot segments.
    self->m_String = written;
    self->m_IsAbsolute = parts.absolute;
    self->m_Scheme = parts.absolute ? NewText(parts.scheme) : nullptr;
    self->m_UserInfo = parts.hasUserInfo ? NewText(parts.userInfo) : nullptr;
    self->m_Host = parts.hasAuthority ? NewText(parts.host) : nullptr;
    self->m_Port = parts.port;
    self->m_Path = NewText(parts.path);
    self->m_Query = parts.hasQuery ? NewText(parts.query) : nullptr;
    self->m_Fragment = parts.hasFragment ? NewText(parts.fragment) : nullptr;
}

System_Uri* NewUri()
{
    return reinterpret_cast<System_Uri*>(scripting_object_new(VO2ROD_CLASS(System_Uri)));
}

std::string EscapedPathAndQuery(const UriParts& parts)
{
    std::string text = Escape(parts.path, "");
    if (parts.hasQuery)
        text += "?" + Escape(parts.query, "?");
    return text;
}

std::string AbsoluteText(const UriParts& parts)
{
    std::string text = parts.scheme + ":";
    if (parts.hasAuthority)
    {
        text += "//";
        if (parts.hasUserInfo)
            text += Escape(parts.userInfo, "") + "@";
        text += parts.host;
        if (parts.port >= 0)
            text += ":" + std::to_string(parts.port);
    }
    text += EscapedPathAndQuery(parts);
    if (parts.hasFragment)
        text += "#" + Escape(parts.fragment, "?#");
    return text;
}

// Returns self so that a getter can check and read in one expression.
System_Uri* RequireAbsolute(System_Uri* self)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    if (!self->m_IsAbsolute)
        RaiseRelative();
    return self;
}

void Uri_ctor_kind(System_Uri* self, ScriptingString* uriString, int32_t uriKind)
{
    if (uriString == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("uriString"));
    if (uriKind < kUriKindRelativeOrAbsolute || uriKind > kUriKindRelative)
        RaiseArgumentException("The value of the UriKind is not valid.", "uriKind");
    // Parse finishes before Store writes the first field, so text that does not parse leaves the
    // object's fields untouched.
    Store(self, Parse(Text(uriString), uriKind), uriString);
}

void Uri_ctor(System_Uri* self, ScriptingString* uriString)
{
    Uri_ctor_kind(self, uriString, kUriKindAbsolute);
}

void Uri_ctor_resolved(System_Uri* self, System_Uri* baseUri, System_Uri* relativeUri)
{
    if (baseUri == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("baseUri"));
    if (relativeUri == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("relativeUri"));
    // The base must be absolute even when the reference is absolute itself and the base goes
    // unused.
    if (!baseUri->m_IsAbsolute)
        RaiseCorlibException("System", "ArgumentOutOfRangeException", "The base URI must be absolute.");
    const UriParts target = Resolve(PartsOf(baseUri), PartsOf(relativeUri));
    // No single written text exists for a combined URI, so the rebuilt, escaped form is stored as
    // its original string.
    Store(self, target, NewText(AbsoluteText(target)));
}

void Uri_ctor_resolved_string(System_Uri* self, System_Uri* baseUri, ScriptingString* relativeUri)
{
    if (relativeUri == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("relativeUri"));
    // Either kind is allowed, so an absolute string replaces the base altogether. It is parsed
    // before the base is checked, so a malformed string raises first.
    Uri_ctor_resolved(self, baseUri, Uri_New(relativeUri, kUriKindRelativeOrAbsolute));
}

ScriptingString* Uri_ToString(System_Uri* self)
{
    // A relative reference has no canonical form to build, so it prints as written.
    return self->m_IsAbsolute ? Uri_get_AbsoluteUri(self) : self->m_String;
}
} // namespace

System_Uri* Uri_New(ScriptingString* uriString, int32_t uriKind)
{
    System_Uri* uri = NewUri();
    // Runs the same function that is registered as the managed constructor, so both ways of
    // creating a Uri check and parse alike.
    Uri_ctor_kind(uri, uriString, uriKind);
    return uri;
}

System_Uri* Uri_NewResolved(System_Uri* baseUri, System_Uri* relativeUri)
{
    System_Uri* uri = NewUri();
    Uri_ctor_resolved(uri, baseUri, relativeUri);
    return uri;
}

System_Uri* Uri_NewResolvedString(System_Uri* baseUri, ScriptingString* relativeUri)
{
    System_Uri* uri = NewUri();
    Uri_ctor_resolved_string(uri, baseUri, relativeUri);
    return uri;
}

ScriptingString* Uri_get_AbsoluteUri(System_Uri* self)
{
    return NewText(AbsoluteText(PartsOf(RequireAbsolute(self))));
}

ScriptingString* Uri_get_AbsolutePath(System_Uri* self)
{
    return NewText(Escape(Text(RequireAbsolute(self)->m_Path), ""));
}

ScriptingString* Uri_get_PathAndQuery(System_Uri* self)
{
    return NewText(EscapedPathAndQuery(PartsOf(RequireAbsolute(self))));
}

ScriptingString* Uri_get_Fragment(System_Uri* self)
{
    RequireAbsolute(self);
    // The result includes the #. A URI that ends in a bare # gives "#", and one without a fragment
    // gives an empty string.
    return NewText(self->m_Fragment != nullptr ? "#" + Escape(Text(self->m_Fragment), "?#") : std::string());
}

ScriptingString* Uri_get_Scheme(System_Uri* self)
{
    // Hands out the stored string, which is not null here because Store sets a scheme on every
    // absolute URI.
    return RequireAbsolute(self)->m_Scheme;
}

ScriptingString* Uri_get_Host(System_Uri* self)
{
    return NewText(Text(RequireAbsolute(self)->m_Host));
}

bool Uri_get_IsFile(System_Uri* self)
{
    return Text(RequireAbsolute(self)->m_Scheme) == "file";
}

bool Uri_get_IsLoopback(System_Uri* self)
{
    const std::string host = Text(RequireAbsolute(self)->m_Host);
    if (host.empty())
        return Uri_get_IsFile(self);
    // The host was lowered when parsed and keeps its brackets, so plain comparisons are enough.
    return host == "localhost" || host == "[::1]" || host.compare(0, 4, "127.") == 0;
}

bool Uri_get_IsAbsoluteUri(System_Uri* self)
{
    // Must answer for relative URIs too, so it does not go through RequireAbsolute.
    return self->m_IsAbsolute;
}

ScriptingString* Uri_get_OriginalString(System_Uri* self)
{
    return self->m_String;
}

VO2ROD_CLASS_BEGIN(System_Uri, "System.dll", "System", "Uri", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(m_String, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Scheme, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UserInfo, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Host, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Path, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Query, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Fragment, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Port, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_IsAbsolute, "System.Boolean", kFieldAttrPrivate);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t getter = kMethodAttrPublic | kMethodAttrSpecialName;
    // The four constructors share one name and differ only in their parameter text, which must
    // follow each native function's parameters after self.
    VO2ROD_METHOD(".ctor", Uri_ctor, "System.Void", "System.String", ctor);
    VO2ROD_METHOD(".ctor", Uri_ctor_kind, "System.Void", "System.String,System.UriKind", ctor);
    VO2ROD_METHOD(".ctor", Uri_ctor_resolved, "System.Void", "System.Uri,System.Uri", ctor);
    VO2ROD_METHOD(".ctor", Uri_ctor_resolved_string, "System.Void", "System.Uri,System.String", ctor);
    VO2ROD_METHOD("get_AbsoluteUri", Uri_get_AbsoluteUri, "System.String", "", getter);
    VO2ROD_METHOD("get_AbsolutePath", Uri_get_AbsolutePath, "System.String", "", getter);
    VO2ROD_METHOD("get_PathAndQuery", Uri_get_PathAndQuery, "System.String", "", getter);
    VO2ROD_METHOD("get_Fragment", Uri_get_Fragment, "System.String", "", getter);
    VO2ROD_METHOD("get_Scheme", Uri_get_Scheme, "System.String", "", getter);
    VO2ROD_METHOD("get_Host", Uri_get_Host, "System.String", "", getter);
    VO2ROD_METHOD("get_IsFile", Uri_get_IsFile, "System.Boolean", "", getter);
    VO2ROD_METHOD("get_IsLoopback", Uri_get_IsLoopback, "System.Boolean", "", getter);
    VO2ROD_METHOD("get_IsAbsoluteUri", Uri_get_IsAbsoluteUri, "System.Boolean", "", getter);
    VO2ROD_METHOD("get_OriginalString", Uri_get_OriginalString, "System.String", "", getter);
    // Virtual, so a call made through System.Object can reach Uri_ToString.
    VO2ROD_METHOD("ToString", Uri_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(System_UriKind, "System.dll", "System", "UriKind", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(System_UriFormatException, "System.dll", "System", "UriFormatException",
                   VO2ROD_DEF(System_FormatException), kTypeAttrPublic | kTypeAttrSerializable)
VO2ROD_CLASS_END()
