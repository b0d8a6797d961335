#pragma once
#include "Platform/VO2ROD/CorlibRegex.h"
#include "Platform/VO2ROD/CorlibUri.h"

// VuruzEngineInternal.WebRequestUtils: turns what a script wrote into the absolute URL the
// transports take, and resolves redirects for the engine.
struct VuruzEngineInternal_WebRequestUtils
{
    ScriptingObject header;
};
struct VuruzEngineInternal_WebRequestUtils_StaticFields
{
    // A host name without a scheme: a scheme is put in front of it.
    System_Text_RegularExpressions_Regex* domainRegex;
};
VO2ROD_DECLARE_CLASS(VuruzEngineInternal_WebRequestUtils);

// The empty string for null or empty; UriFormatException when neither the target nor the target
// against the base parses.
ScriptingString* WebRequestUtils_MakeInitialUrl(ScriptingString* targetUrl, ScriptingString* localUrl);
ScriptingString* WebRequestUtils_MakeUriString(System_Uri* targetUri, ScriptingString* targetUrl, bool prependProtocol);
// "+" becomes a space and "%XX" its byte, over the UTF-8 bytes.
ScriptingString* WebRequestUtils_URLDecode(ScriptingString* encoded);
// The redirect as an absolute URL; the URI parser's exceptions for what does not parse.
ScriptingString* WebRequestUtils_RedirectTo(ScriptingString* baseUri, ScriptingString* redirectUri);
