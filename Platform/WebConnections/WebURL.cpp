/*
 * Splits a URL text into its parts, joins them again and resolves references. Parse takes off
 * scheme, fragment, query, path, user and port in that order; what is left is the host. Resolve
 * builds a full text and hands it to Parse, so a resolved URL passes the same checks. After a
 * false return some fields may still be filled.
 */
#include "Platform/WebConnections/WebURL.h"
#include <cctype>
#include <cstdlib>
#include <strings.h>

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

static bool IsSchemeText(const std::string& scheme)
{
    // The cast matters: the ctype functions are undefined for a negative char, which bytes above
    // 127 can be.
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
        return false;
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

static bool IsHostText(const std::string& host)
{
    if (host.empty())
        return false;
    for (char c : host)
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '\\' || c == '@' || c == ':' || c == '?' || c == '#')
            return false;
    return true;
}

bool WebURL::Parse(const std::string& text)
{
    *this = WebURL();
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ')
            return false;
    const size_t colon = text.find("://");
    if (colon == std::string::npos)
        return false;
    scheme = text.substr(0, colon);
    if (!IsSchemeText(scheme))
        return false;
    std::string rest = text.substr(colon + 3);

    const size_t hash = rest.find('#');
    if (hash != std::string::npos)
    {
        hasFragment = true;
        fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string::npos)
    {
        hasQuery = true;
        query = rest.substr(question + 1);
        rest.resize(question);
    }
    const size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    path = slash == std::string::npos ? std::string() : rest.substr(slash);

    // The last '@' ends the user part: "a@b@c" gives the user "a@b" and the host "c".
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
    {
        hasUser = true;
        const std::string userInfo = authority.substr(0, at);
        const size_t split = userInfo.find(':');
        user = userInfo.substr(0, split);
        if (split != std::string::npos)
            password = userInfo.substr(split + 1);
        authority = authority.substr(at + 1);
    }
    // The first colon starts the port, so an IPv6 literal such as "[::1]" is refused here: ":1]"
    // isn't all digits.
    const size_t portColon = authority.find(':');
    if (portColon != std::string::npos)
    {
        const std::string digits = authority.substr(portColon + 1);
        // Five digits at most keep atoi in range; 70000 gets through here and is refused below.
        if (digits.empty() || digits.size() > 5)
            return false;
        for (char c : digits)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        port = std::atoi(digits.c_str());
        if (port > 65535)
            return false;
        authority.resize(portColon);
    }
    host = authority;
    return IsHostText(host);
}

std::string WebURL::AbsoluteString() const
{
    std::string text = scheme + "://";
    // An empty password loses its colon: "user:@host" comes back as "user@host".
    if (hasUser)
        text += user + (password.empty() ? "" : ":" + password) + "@";
    text += host;
    if (port >= 0)
        text += ":" + std::to_string(port);
    text += path;
    if (hasQuery)
        text += "?" + query;
    if (hasFragment)
        text += "#" + fragment;
    return text;
}

int WebURL::EffectivePort() const
{
    if (port >= 0)
        return port;
    if (EqualsIgnoringCase(scheme, "http"))
        return 80;
    if (EqualsIgnoringCase(scheme, "https"))
        return 443;
    return 0;
}

bool WebURL::IsSecure() const
{
    return EqualsIgnoringCase(scheme, "https");
}

std::string WebURL::RequestTarget() const
{
    std::string target = path.empty() ? "/" : path;
    if (hasQuery)
        target += "?" + query;
    return target;
}

bool WebURL::Resolve(const std::string& reference, WebURL& result) const
{
    if (reference.find("://") != std::string::npos && reference.find("://") < reference.find_first_of("/?#"))
        return result.Parse(reference);
    if (reference.compare(0, 2, "//") == 0)
        return result.Parse(scheme + ":" + reference);

    // User and password are left out, so a relative result doesn't carry them.
    std::string base = scheme + "://" + host + (port >= 0 ? ":" + std::to_string(port) : std::string());
    if (reference.empty() || reference[0] == '#')
        return result.Parse(base + RequestTarget() + reference);
    if (reference[0] == '?')
        return result.Parse(base + (path.empty() ? "/" : path) + reference);
    if (reference[0] == '/')
        return result.Parse(base + reference);
    // Everything after the last slash is replaced: "c" against "/a/b" gives "/a/c". Dot segments
    // stay as written.
    const size_t lastSlash = path.rfind('/');
    const std::string folder = lastSlash == std::string::npos ? "/" : path.substr(0, lastSlash + 1);
    return result.Parse(base + folder + reference);
}
