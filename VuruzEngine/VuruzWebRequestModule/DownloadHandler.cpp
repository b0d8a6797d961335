#include "VuruzEngine/VuruzWebRequestModule/DownloadHandler.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibEncoding.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

namespace
{
ScriptingObject* Self(VuruzEngine_Networking_DownloadHandler* self)
{
    return &self->header;
}

void* Override(VuruzEngine_Networking_DownloadHandler* self, const char* name)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    const ScriptingMethodPtr declared =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_Networking_DownloadHandler), name, 0);
    return scripting_object_get_virtual_method(Self(self), declared)->nativeFunction;
}

ScriptingArray* DownloadHandler_GetData(VuruzEngine_Networking_DownloadHandler*)
{
    return nullptr;
}

bool IsQuoteOrSpace(uint16_t unit, bool quotes)
{
    return quotes ? (unit == u'"' || unit == u'\'') : IsWhiteSpaceUnit(unit);
}

std::u16string Trim(const std::u16string& text, bool quotes)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsQuoteOrSpace(text[first], quotes))
        ++first;
    while (last > first && IsQuoteOrSpace(text[last - 1], quotes))
        --last;
    return text.substr(first, last - first);
}

uint16_t LowerASCII(uint16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<uint16_t>(unit - u'A' + u'a') : unit;
}

size_t FindIgnoringCase(const std::u16string& text, const std::u16string& lowerNeedle)
{
    for (size_t i = 0; i + lowerNeedle.size() <= text.size(); ++i)
    {
        size_t j = 0;
        while (j < lowerNeedle.size() && LowerASCII(text[i + j]) == lowerNeedle[j])
            ++j;
        if (j == lowerNeedle.size())
            return i;
    }
    return std::u16string::npos;
}

// The charset parameter of the media type (RFC 7231), or UTF-8.
System_Text_Encoding* TextEncoding(VuruzEngine_Networking_DownloadHandler* self)
{
    const std::u16string contentType = StringToUTF16(DownloadHandler_GetContentType(self));
    const size_t charset = FindIgnoringCase(contentType, u"charset");
    if (contentType.empty() || charset == std::u16string::npos)
        return Encoding_get_UTF8();
    const size_t equals = contentType.find(u'=', charset);
    if (equals == std::u16string::npos)
        return Encoding_get_UTF8();
    std::u16string name = Trim(Trim(Trim(contentType.substr(equals + 1), false), true), false);
    const size_t semicolon = name.find(u';');
    if (semicolon != std::u16string::npos)
        name.erase(semicolon);
    try
    {
        return Encoding_GetEncoding(StringFromUTF16(name));
    }
    catch (const ManagedException& thrown)
    {
        ScriptingObject* exception = thrown.GetException();
        if (!scripting_class_has_parent(scripting_object_get_class(exception), VO2ROD_CLASS(System_ArgumentException)))
            throw;
        const std::string message = "Unsupported encoding '" + scripting_string_to_utf8(StringFromUTF16(name)) +
                                    "': " +
                                    scripting_string_to_utf8(reinterpret_cast<System_Exception*>(exception)->_message);
        Debug_LogWarning(reinterpret_cast<ScriptingObject*>(scripting_string_new(message.c_str())));
        return Encoding_get_UTF8();
    }
}

ScriptingArray* VirtualGetData(VuruzEngine_Networking_DownloadHandler* self)
{
    return reinterpret_cast<ScriptingArray* (*)(VuruzEngine_Networking_DownloadHandler*)>(Override(self, "GetData"))(
        self);
}

void DownloadHandler_Finalize(VuruzEngine_Networking_DownloadHandler* self)
{
    DownloadHandler_Dispose(self);
}
} // namespace

void DownloadHandler_ctor(VuruzEngine_Networking_DownloadHandler*)
{
}

void DownloadHandler_Dispose(VuruzEngine_Networking_DownloadHandler* self)
{
    if (self->m_Ptr != 0)
    {
        Binding::Networking_DownloadHandler_Release::Call(Self(self));
        self->m_Ptr = 0;
    }
}

ScriptingArray* DownloadHandler_get_data(VuruzEngine_Networking_DownloadHandler* self)
{
    return VirtualGetData(self);
}

ScriptingString* DownloadHandler_get_text(VuruzEngine_Networking_DownloadHandler* self)
{
    return reinterpret_cast<ScriptingString* (*)(VuruzEngine_Networking_DownloadHandler*)>(Override(self, "GetText"))(
        self);
}

ScriptingString* DownloadHandler_GetText(VuruzEngine_Networking_DownloadHandler* self)
{
    ScriptingArray* bytes = VirtualGetData(self);
    if (bytes == nullptr || bytes->length == 0)
        return StringEmpty();
    return Encoding_GetString(TextEncoding(self), bytes);
}

ScriptingString* DownloadHandler_GetContentType(VuruzEngine_Networking_DownloadHandler* self)
{
    return Binding::Networking_DownloadHandler_GetContentType::Call(Self(self));
}

ScriptingArray* DownloadHandler_InternalGetByteArray(VuruzEngine_Networking_DownloadHandler* handler)
{
    return Binding::Networking_DownloadHandler_InternalGetByteArray::Call(handler != nullptr ? Self(handler) : nullptr);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_DownloadHandler, VUZ_WEB_REQUEST_MODULE_IMAGE, "VuruzEngine.Networking",
                   "DownloadHandler", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", DownloadHandler_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("Finalize", DownloadHandler_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Dispose", DownloadHandler_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetData", DownloadHandler_GetData, "System.Byte[]", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("GetText", DownloadHandler_GetText, "System.String", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("get_data", DownloadHandler_get_data, "System.Byte[]", "", property);
    VO2ROD_METHOD("get_text", DownloadHandler_get_text, "System.String", "", property);
    VO2ROD_METHOD("GetContentType", DownloadHandler_GetContentType, "System.String", "", kMethodAttrPrivate);
    VO2ROD_METHOD("InternalGetByteArray", DownloadHandler_InternalGetByteArray, "System.Byte[]",
                  "VuruzEngine.Networking.DownloadHandler", kMethodAttrFamily | kMethodAttrStatic);
VO2ROD_CLASS_END()
