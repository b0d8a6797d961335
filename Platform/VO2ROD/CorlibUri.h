#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// System.Uri, the subset the web helpers use: parsing absolute and relative references, resolving
// one against a base (RFC 3986), and the escaped, normalised text forms. Components are kept as
// written; escaping happens when a form is read.
struct System_Uri
{
    ScriptingObject header;
    ScriptingString* m_String;   // as given
    ScriptingString* m_Scheme;   // lower case; null for a relative reference
    ScriptingString* m_UserInfo; // null when absent
    ScriptingString* m_Host;     // lower case; null without an authority
    ScriptingString* m_Path;
    ScriptingString* m_Query;    // without "?"; null when absent
    ScriptingString* m_Fragment; // without "#"; null when absent
    int32_t m_Port;              // -1: none or the scheme's default
    bool m_IsAbsolute;
};
VO2ROD_DECLARE_CLASS(System_Uri);
VO2ROD_EXCEPTION_STRUCT(System_UriFormatException, System_FormatException);

// System.UriKind.
enum : int32_t
{
    kUriKindRelativeOrAbsolute = 0,
    kUriKindAbsolute = 1,
    kUriKindRelative = 2,
};

// ArgumentNullException for null; UriFormatException for text that is no URI of that kind.
System_Uri* Uri_New(ScriptingString* uriString, int32_t uriKind = kUriKindAbsolute);
// new Uri(baseUri, relativeUri); an absolute relativeUri stands for itself. InvalidOperationException
// unless the base is absolute.
System_Uri* Uri_NewResolved(System_Uri* baseUri, System_Uri* relativeUri);
System_Uri* Uri_NewResolvedString(System_Uri* baseUri, ScriptingString* relativeUri);

// The forms below raise InvalidOperationException for a relative reference, as the class library does.
ScriptingString* Uri_get_AbsoluteUri(System_Uri* self);
ScriptingString* Uri_get_AbsolutePath(System_Uri* self);
ScriptingString* Uri_get_PathAndQuery(System_Uri* self);
// "#" and the escaped fragment, or the empty text.
ScriptingString* Uri_get_Fragment(System_Uri* self);
ScriptingString* Uri_get_Scheme(System_Uri* self);
ScriptingString* Uri_get_Host(System_Uri* self);
bool Uri_get_IsFile(System_Uri* self);
// A file reference without a host, "localhost", 127.x.x.x or [::1].
bool Uri_get_IsLoopback(System_Uri* self);
bool Uri_get_IsAbsoluteUri(System_Uri* self);
ScriptingString* Uri_get_OriginalString(System_Uri* self);
