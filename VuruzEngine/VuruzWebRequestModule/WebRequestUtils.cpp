/*
 * Turns URL text into absolute URLs. MakeInitialUrl tries one reading after another (leading
 * slash, bare host name, absolute URL, relative to the base) and hands the first URI that parses
 * to MakeUriString, which picks the spelling to return. RedirectTo resolves on its own, without
 * that step. The host-name pattern is compiled once by the class constructor and shared.
 */
#include "VuruzEngine/VuruzWebRequestModule/WebRequestUtils.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibEncoding.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"
#include "VuruzEngine/VuruzWebRequestModule/WWWTranscoder.h"

namespace
{
// A dotted host name, then a path or nothing: "www.example.com/x" but not "http://..." or "a/b".
const char kDomainPattern[] = "^\\s*\\w+(?:\\.\\w+)+(\\/.*)?$";
const char kFilePrefix[] = "file://";
const char kArchiveScheme[] = "jar";

void WebRequestUtils_cctor()
{
    VO2ROD_STATICS(VuruzEngineInternal_WebRequestUtils)->domainRegex = Regex_New(scripting_string_new(kDomainPattern));
}

System_Text_RegularExpressions_Regex* DomainRegex()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngineInternal_WebRequestUtils));
    return VO2ROD_STATICS(VuruzEngineInternal_WebRequestUtils)->domainRegex;
}

// Derived classes count too, which matters because the URI parser throws UriFormatException, a
// child of FormatException.
bool IsFormatException(ScriptingObject* exception)
{
    return scripting_class_has_parent(scripting_object_get_class(exception), VO2ROD_CLASS(System_FormatException));
}

std::u16string Units(ScriptingString* string)
{
    return StringToUTF16(string);
}

// Without a percent sign the same string comes back, with any '+' in it untouched.
ScriptingString* DecodedWhenEscaped(ScriptingString* path)
{
    return String_IndexOfChar(path, u'%') >= 0 ? WebRequestUtils_URLDecode(path) : path;
}
} // namespace

// Works on bytes because one character may span several escapes: "%C3%A9" is two bytes that form a
// single letter only when read together as UTF-8.
ScriptingString* WebRequestUtils_URLDecode(ScriptingString* encoded)
{
    System_Text_Encoding* utf8 = Encoding_get_UTF8();
    return Encoding_GetString(utf8, WWWTranscoder_URLDecode(Encoding_GetBytes(utf8, encoded)));
}

ScriptingString* WebRequestUtils_MakeUriString(System_Uri* targetUri, ScriptingString* targetUrl, bool prependProtocol)
{
    if (Uri_get_IsFile(targetUri))
    {
        // A file URI that names another host keeps the text it was made from.
        if (!Uri_get_IsLoopback(targetUri))
            return Uri_get_OriginalString(targetUri);
        std::u16string path = Units(DecodedWhenEscaped(Uri_get_AbsolutePath(targetUri)));
        if (!path.empty() && path[0] != u'/')
            path.insert(0, u"/");
        return StringFromUTF16(ASCIIToUTF16(kFilePrefix) + path);
    }
    const std::u16string scheme = Units(Uri_get_Scheme(targetUri));
    const std::u16string target = Units(targetUrl);
    if (!prependProtocol && target.size() >= scheme.size() + 2 && target[scheme.size() + 1] != u'/')
    {
        std::u16string text = scheme + u":";
        if (scheme == ASCIIToUTF16(kArchiveScheme))
        {
            const std::u16string path = Units(DecodedWhenEscaped(Uri_get_AbsolutePath(targetUri)));
            if (path.compare(0, 6, u"file:/") == 0 && path.size() > 6 && path[6] != u'/')
                text += ASCIIToUTF16(kFilePrefix) + path.substr(5);
            else
                text += path;
        }
        else
        {
            text += Units(Uri_get_PathAndQuery(targetUri));
            text += Units(Uri_get_Fragment(targetUri));
        }
        return StringFromUTF16(text);
    }
    // A percent sign in the text is taken to mean it is escaped already, so the original spelling
    // stays. Otherwise AbsoluteUri does the escaping, for example a space to "%20".
    if (target.find(u'%') != std::u16string::npos)
        return Uri_get_OriginalString(targetUri);
    return Uri_get_AbsoluteUri(targetUri);
}

ScriptingString* WebRequestUtils_MakeInitialUrl(ScriptingString* targetUrl, ScriptingString* localUrl)
{
    if (String_IsNullOrEmpty(targetUrl))
        return StringEmpty();
    // The base must itself be an absolute URL, or this throws; an empty target returns before the
    // base is looked at.
    System_Uri* localUri = Uri_New(localUrl, kUriKindAbsolute);
    System_Uri* targetUri = nullptr;
    bool prependProtocol = false;
    // Taken first, so that a rooted path is always read against the base and never as an absolute
    // URL of its own.
    if (String_get_Chars(targetUrl, 0) == u'/')
    {
        targetUri = Uri_NewResolvedString(localUri, targetUrl);
        prependProtocol = true;
    }
    if (targetUri == nullptr && Regex_IsMatch(DomainRegex(), targetUrl))
    {
        targetUrl = StringFromUTF16(Units(Uri_get_Scheme(localUri)) + u"://" + Units(targetUrl));
        prependProtocol = true;
    }
    // Kept to be raised if resolving against the base fails too; rooted while it waits.
    uint32_t keptException = 0;
    // Text such as "../x" skips the absolute parse and goes straight to the base; no exception is
    // kept for it.
    if (targetUri == nullptr && String_get_Chars(targetUrl, 0) != u'.')
    {
        try
        {
            targetUri = Uri_New(targetUrl, kUriKindAbsolute);
        }
        catch (const ManagedException& thrown)
        {
            if (!IsFormatException(thrown.GetException()))
                throw;
            keptException = scripting_gchandle_new(thrown.GetException(), false);
        }
    }
    if (targetUri == nullptr)
    {
        try
        {
            targetUri = Uri_NewResolvedString(localUri, targetUrl);
            prependProtocol = true;
        }
        catch (const ManagedException& thrown)
        {
            // With no earlier failure kept, this one is the error to report. Otherwise the first
            // is raised, since it concerns the text as an absolute URL.
            if (!IsFormatException(thrown.GetException()) || keptException == 0)
                throw;
            // The object is fetched before the handle is freed, as the handle is the way to reach
            // it.
            ScriptingObject* first = scripting_gchandle_get_target(keptException);
            scripting_gchandle_free(keptException);
            scripting_raise_exception(first);
        }
    }
    // Resolving against the base worked after the absolute parse had failed, so the kept exception
    // is dropped.
    if (keptException != 0)
        scripting_gchandle_free(keptException);
    return WebRequestUtils_MakeUriString(targetUri, targetUrl, prependProtocol);
}

ScriptingString* WebRequestUtils_RedirectTo(ScriptingString* baseUri, ScriptingString* redirectUri)
{
    // A leading slash is forced to be relative, because on Unix the URI parser can take such text
    // for an absolute file path and the base's host would be lost.
    const bool rooted = !String_IsNullOrEmpty(redirectUri) && String_get_Chars(redirectUri, 0) == u'/';
    System_Uri* redirect = Uri_New(redirectUri, rooted ? kUriKindRelative : kUriKindRelativeOrAbsolute);
    if (Uri_get_IsAbsoluteUri(redirect))
        return Uri_get_AbsoluteUri(redirect);
    return Uri_get_AbsoluteUri(Uri_NewResolved(Uri_New(baseUri, kUriKindAbsolute), redirect));
}

VO2ROD_CLASS_BEGIN(VuruzEngineInternal_WebRequestUtils, VUZ_WEB_REQUEST_MODULE_IMAGE, "VuruzEngineInternal",
                   "WebRequestUtils", VO2ROD_DEF(System_Object), kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngineInternal_WebRequestUtils_StaticFields, domainRegex,
                        "System.Text.RegularExpressions.Regex", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t method = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("MakeInitialUrl", WebRequestUtils_MakeInitialUrl, "System.String", "System.String,System.String",
                  method);
    VO2ROD_METHOD("MakeUriString", WebRequestUtils_MakeUriString, "System.String",
                  "System.Uri,System.String,System.Boolean", method);
    VO2ROD_METHOD("URLDecode", WebRequestUtils_URLDecode, "System.String", "System.String", method);
    VO2ROD_METHOD("RedirectTo", WebRequestUtils_RedirectTo, "System.String", "System.String,System.String",
                  kMethodAttrPublic | kMethodAttrStatic);
    // DomainRegex() relies on this to find the pattern compiled.
    builder.ClassConstructor(&WebRequestUtils_cctor);
VO2ROD_CLASS_END()
