#pragma once
#include <string>

// An absolute web URL split into its parts, as the URL class of the platform hands them out. Only
// "scheme://[user[:password]@]host[:port][/path][?query][#fragment]" parses; anything else is
// refused, so a request never reaches a host that the text didn't name plainly.
struct WebURL
{
    std::string scheme;
    std::string user;
    std::string password;
    bool hasUser = false;
    std::string host;
    int port = -1;
    std::string path;
    std::string query;
    bool hasQuery = false;
    std::string fragment;
    bool hasFragment = false;

    bool Parse(const std::string& text);
    // The text of the URL, user part included.
    std::string AbsoluteString() const;
    // The port to connect to: the given one, else the scheme's (80, 443; 0 for other schemes).
    int EffectivePort() const;
    bool IsSecure() const;
    // What follows the host on the request line: path (at least "/") and query.
    std::string RequestTarget() const;
    // A reference relative to this URL (absolute, "//host...", "/path", "path", "?query" or
    // "#fragment") made absolute; false when the result doesn't parse.
    bool Resolve(const std::string& reference, WebURL& result) const;
};

bool EqualsIgnoringCase(const std::string& a, const char* b);
