#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequest.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/VuruzWebRequestModule/DownloadHandlerBuffer.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestAsyncOperation.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"
#include "VuruzEngine/VuruzWebRequestModule/WWWTranscoder.h"
#include "VuruzEngine/VuruzWebRequestModule/WebRequestUtils.h"

const char* const kWebRequestLocalBaseUrl = "http://localhost/";

namespace
{
typedef VuruzEngine_Networking_VuruzWebRequest Request;

struct VuruzEngine_Networking_VuruzWebRequest_VuruzWebRequestMethod
{
    int32_t value__;
};
struct VuruzEngine_Networking_VuruzWebRequest_VuruzWebRequestError
{
    int32_t value__;
};

ScriptingObject* Self(Request* self)
{
    return &self->header;
}

[[noreturn]] void RaiseInvalidOperation(const char* message)
{
    RaiseCorlibException("System", "InvalidOperationException", message);
}

// Step one of every guarded setter: the engine is not asked once the request was sent.
void RequireModifiable(Request* self, const char* what)
{
    if (!VuruzWebRequest_get_isModifiable(self))
    {
        const std::string message = std::string("VuruzWebRequest has already been sent and its ") + what +
                                    " cannot be altered";
        RaiseInvalidOperation(message.c_str());
    }
}

void RequireAccepted(int32_t error)
{
    if (error != kWebRequestErrorOK)
        RaiseInvalidOperation(scripting_string_to_utf8(VuruzWebRequest_GetWebErrorString(error)).c_str());
}

void VuruzWebRequest_InternalSetDefaults(Request* self)
{
    self->disposeDownloadHandlerOnDispose = true;
    self->disposeUploadHandlerOnDispose = true;
    self->disposeCertificateHandlerOnDispose = true;
}

void Construct(Request* self)
{
    self->m_Ptr = Binding::Networking_VuruzWebRequest_Create::Call();
    VuruzWebRequest_InternalSetDefaults(self);
}

void VuruzWebRequest_ctor_method(Request* self, ScriptingString* url, ScriptingString* method)
{
    Construct(self);
    VuruzWebRequest_set_url(self, url);
    VuruzWebRequest_set_method(self, method);
}

void VuruzWebRequest_ctor_handlers(Request* self, ScriptingString* url, ScriptingString* method,
                                   VuruzEngine_Networking_DownloadHandler* downloadHandler,
                                   VuruzEngine_Networking_UploadHandler* uploadHandler)
{
    VuruzWebRequest_ctor_method(self, url, method);
    VuruzWebRequest_set_downloadHandler(self, downloadHandler);
    VuruzWebRequest_set_uploadHandler(self, uploadHandler);
}

Request* NewRequest()
{
    return reinterpret_cast<Request*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Networking_VuruzWebRequest)));
}

void VuruzWebRequest_InternalSetMethod(Request* self, int32_t methodType)
{
    RequireModifiable(self, "method");
    RequireAccepted(Binding::Networking_VuruzWebRequest_SetMethod::Call(Self(self), methodType));
}

void VuruzWebRequest_InternalSetCustomMethod(Request* self, ScriptingString* customMethodName)
{
    RequireModifiable(self, "method");
    RequireAccepted(Binding::Networking_VuruzWebRequest_SetCustomMethod::Call(Self(self), customMethodName));
}

void VuruzWebRequest_InternalSetUrl(Request* self, ScriptingString* url)
{
    RequireModifiable(self, "URL");
    RequireAccepted(Binding::Networking_VuruzWebRequest_SetUrl::Call(Self(self), url));
}

void DisposeHandlers(Request* self)
{
    if (self->disposeDownloadHandlerOnDispose && self->m_DownloadHandler != nullptr)
        DownloadHandler_Dispose(self->m_DownloadHandler);
    if (self->disposeUploadHandlerOnDispose && self->m_UploadHandler != nullptr)
        UploadHandler_Dispose(self->m_UploadHandler);
    if (self->disposeCertificateHandlerOnDispose && self->m_CertificateHandler != nullptr)
        CertificateHandler_Dispose(self->m_CertificateHandler);
}

void InternalDestroy(Request* self)
{
    if (self->m_Ptr != 0)
    {
        Binding::Networking_VuruzWebRequest_Abort::Call(Self(self));
        Binding::Networking_VuruzWebRequest_Release::Call(Self(self));
        self->m_Ptr = 0;
    }
}

void VuruzWebRequest_Finalize(Request* self)
{
    DisposeHandlers(self);
    InternalDestroy(self);
}

ScriptingString* EscapeURLDefault(ScriptingString* s)
{
    return VuruzWebRequest_EscapeURL(s);
}

ScriptingString* EscapeURLWithEncoding(ScriptingString* s, System_Text_Encoding* e)
{
    return VuruzWebRequest_EscapeURL(s, e);
}

#define VUZ_BOOL_PROPERTY(field)                                                 \
    bool VuruzWebRequest_get_##field(Request* self) { return self->field; }      \
    void VuruzWebRequest_set_##field##_(Request* self, bool value) { self->field = value; }
VUZ_BOOL_PROPERTY(disposeCertificateHandlerOnDispose)
VUZ_BOOL_PROPERTY(disposeDownloadHandlerOnDispose)
VUZ_BOOL_PROPERTY(disposeUploadHandlerOnDispose)
#undef VUZ_BOOL_PROPERTY

VuruzEngine_Networking_VuruzWebRequestAsyncOperation* BeginWebRequest(Request* self)
{
    return reinterpret_cast<VuruzEngine_Networking_VuruzWebRequestAsyncOperation*>(
        Binding::Networking_VuruzWebRequest_BeginWebRequest::Call(Self(self)));
}
} // namespace

Request* VuruzWebRequest_New(ScriptingString* url, ScriptingString* method)
{
    Request* request = NewRequest();
    VuruzWebRequest_ctor_method(request, url, method);
    return request;
}

Request* VuruzWebRequest_New(ScriptingString* url, ScriptingString* method,
                             VuruzEngine_Networking_DownloadHandler* downloadHandler,
                             VuruzEngine_Networking_UploadHandler* uploadHandler)
{
    Request* request = NewRequest();
    VuruzWebRequest_ctor_handlers(request, url, method, downloadHandler, uploadHandler);
    return request;
}

Request* VuruzWebRequest_Get(ScriptingString* url)
{
    VuruzEngine_Networking_DownloadHandlerBuffer* handler = DownloadHandlerBuffer_New();
    return VuruzWebRequest_New(url, scripting_string_new("GET"), &handler->base, nullptr);
}

ScriptingString* VuruzWebRequest_get_url(Request* self)
{
    return Binding::Networking_VuruzWebRequest_GetUrl::Call(Self(self));
}

void VuruzWebRequest_set_url(Request* self, ScriptingString* value)
{
    VuruzWebRequest_InternalSetUrl(
        self, WebRequestUtils_MakeInitialUrl(value, scripting_string_new(kWebRequestLocalBaseUrl)));
}

void VuruzWebRequest_set_method(Request* self, ScriptingString* value)
{
    if (String_IsNullOrEmpty(value))
        RaiseArgumentException("Cannot set a VuruzWebRequest's method to an empty or null string", nullptr);
    ScriptingString* upper = String_ToUpperInvariant(value);
    const std::u16string name = StringToUTF16(upper);
    const char16_t* const known[] = {u"GET", u"POST", u"PUT", u"HEAD"};
    for (int32_t code = kWebRequestMethodGet; code <= kWebRequestMethodHead; ++code)
        if (name == known[code])
            return VuruzWebRequest_InternalSetMethod(self, code);
    VuruzWebRequest_InternalSetCustomMethod(self, upper);
}

void VuruzWebRequest_set_chunkedTransfer(Request* self, bool value)
{
    RequireModifiable(self, "chunked transfer encoding setting");
    RequireAccepted(Binding::Networking_VuruzWebRequest_SetChunked::Call(Self(self), value ? 1 : 0));
}

VuruzEngine_Networking_DownloadHandler* VuruzWebRequest_get_downloadHandler(Request* self)
{
    return self->m_DownloadHandler;
}

void VuruzWebRequest_set_downloadHandler(Request* self, VuruzEngine_Networking_DownloadHandler* value)
{
    RequireModifiable(self, "download handler");
    RequireAccepted(Binding::Networking_VuruzWebRequest_SetDownloadHandler::Call(
        Self(self), value != nullptr ? &value->header : nullptr));
    self->m_DownloadHandler = value;
}

VuruzEngine_Networking_UploadHandler* VuruzWebRequest_get_uploadHandler(Request* self)
{
    return self->m_UploadHandler;
}

void VuruzWebRequest_set_uploadHandler(Request* self, VuruzEngine_Networking_UploadHandler* value)
{
    RequireModifiable(self, "upload handler");
    RequireAccepted(Binding::Networking_VuruzWebRequest_SetUploadHandler::Call(
        Self(self), value != nullptr ? &value->header : nullptr));
    self->m_UploadHandler = value;
}

VuruzEngine_Networking_CertificateHandler* VuruzWebRequest_get_certificateHandler(Request* self)
{
    return self->m_CertificateHandler;
}

void VuruzWebRequest_set_disposeDownloadHandlerOnDispose(Request* self, bool value)
{
    VuruzWebRequest_set_disposeDownloadHandlerOnDispose_(self, value);
}

VuruzEngine_Networking_VuruzWebRequestAsyncOperation* VuruzWebRequest_SendWebRequest(Request* self)
{
    VuruzEngine_Networking_VuruzWebRequestAsyncOperation* operation = BeginWebRequest(self);
    if (operation != nullptr)
        VuruzWebRequestAsyncOperation_set_webRequest(operation, self);
    return operation;
}

bool VuruzWebRequest_get_isModifiable(Request* self)
{
    return Binding::Networking_VuruzWebRequest_get_isModifiable::Call(Self(self)) != 0;
}

bool VuruzWebRequest_get_isDone(Request* self)
{
    return Binding::Networking_VuruzWebRequest_get_isDone::Call(Self(self)) != 0;
}

bool VuruzWebRequest_get_isNetworkError(Request* self)
{
    return Binding::Networking_VuruzWebRequest_get_isNetworkError::Call(Self(self)) != 0;
}

bool VuruzWebRequest_get_isHttpError(Request* self)
{
    return Binding::Networking_VuruzWebRequest_get_isHttpError::Call(Self(self)) != 0;
}

int64_t VuruzWebRequest_get_responseCode(Request* self)
{
    return Binding::Networking_VuruzWebRequest_get_responseCode::Call(Self(self));
}

ScriptingString* VuruzWebRequest_get_error(Request* self)
{
    const bool httpError = VuruzWebRequest_get_isHttpError(self);
    if (!VuruzWebRequest_get_isNetworkError(self) && !httpError)
        return nullptr;
    if (httpError)
        return VuruzWebRequest_HTTPErrorText(VuruzWebRequest_get_responseCode(self));
    return VuruzWebRequest_GetWebErrorString(Binding::Networking_VuruzWebRequest_GetError::Call(Self(self)));
}

void VuruzWebRequest_Dispose(Request* self)
{
    DisposeHandlers(self);
    InternalDestroy(self);
    scripting_gc_suppress_finalize(Self(self));
}

ScriptingString* VuruzWebRequest_GetWebErrorString(int32_t error)
{
    return Binding::Networking_VuruzWebRequest_GetWebErrorString::Call(error);
}

ScriptingString* VuruzWebRequest_GetHTTPStatusString(int64_t responseCode)
{
    return Binding::Networking_VuruzWebRequest_GetHTTPStatusString::Call(responseCode);
}

ScriptingString* VuruzWebRequest_HTTPErrorText(int64_t responseCode)
{
    const std::string text = "HTTP/1.1 " + std::to_string(responseCode) + " " +
                             scripting_string_to_utf8(VuruzWebRequest_GetHTTPStatusString(responseCode));
    return scripting_string_new(text.c_str());
}

ScriptingString* VuruzWebRequest_EscapeURL(ScriptingString* s)
{
    return VuruzWebRequest_EscapeURL(s, Encoding_get_UTF8());
}

ScriptingString* VuruzWebRequest_EscapeURL(ScriptingString* s, System_Text_Encoding* e)
{
    if (s == nullptr)
        return nullptr;
    if (String_get_Length(s) == 0)
        return StringEmpty();
    if (e == nullptr)
        return nullptr;
    ScriptingArray* escaped = WWWTranscoder_URLEncode(Encoding_GetBytes(Encoding_get_UTF8(), s));
    return Encoding_GetString(e, escaped);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_VuruzWebRequest, VUZ_WEB_REQUEST_MODULE_IMAGE, "VuruzEngine.Networking",
                   "VuruzWebRequest", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_DownloadHandler, "VuruzEngine.Networking.DownloadHandler", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UploadHandler, "VuruzEngine.Networking.UploadHandler", kFieldAttrPrivate);
    VO2ROD_FIELD(m_CertificateHandler, "VuruzEngine.Networking.CertificateHandler", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Uri, "System.Uri", kFieldAttrPrivate);
    VO2ROD_FIELD(disposeCertificateHandlerOnDispose, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(disposeDownloadHandlerOnDispose, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(disposeUploadHandlerOnDispose, "System.Boolean", kFieldAttrPrivate);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t method = kMethodAttrPublic;
    const uint32_t statics = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD(".ctor", VuruzWebRequest_ctor_method, "System.Void", "System.String,System.String", ctor);
    VO2ROD_METHOD(".ctor", VuruzWebRequest_ctor_handlers, "System.Void",
                  "System.String,System.String,VuruzEngine.Networking.DownloadHandler,"
                  "VuruzEngine.Networking.UploadHandler",
                  ctor);
    VO2ROD_METHOD("InternalSetDefaults", VuruzWebRequest_InternalSetDefaults, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Finalize", VuruzWebRequest_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Dispose", VuruzWebRequest_Dispose, "System.Void", "", method | kMethodAttrVirtual);
    VO2ROD_METHOD("DisposeHandlers", DisposeHandlers, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("InternalDestroy", InternalDestroy, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SendWebRequest", VuruzWebRequest_SendWebRequest,
                  "VuruzEngine.Networking.VuruzWebRequestAsyncOperation", "", method);
    VO2ROD_METHOD("get_url", VuruzWebRequest_get_url, "System.String", "", property);
    VO2ROD_METHOD("set_url", VuruzWebRequest_set_url, "System.Void", "System.String", property);
    VO2ROD_METHOD("set_method", VuruzWebRequest_set_method, "System.Void", "System.String", property);
    VO2ROD_METHOD("InternalSetMethod", VuruzWebRequest_InternalSetMethod, "System.Void",
                  "VuruzEngine.Networking.VuruzWebRequest/VuruzWebRequestMethod", kMethodAttrPrivate);
    VO2ROD_METHOD("InternalSetCustomMethod", VuruzWebRequest_InternalSetCustomMethod, "System.Void", "System.String",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("InternalSetUrl", VuruzWebRequest_InternalSetUrl, "System.Void", "System.String", kMethodAttrPrivate);
    VO2ROD_METHOD("set_chunkedTransfer", VuruzWebRequest_set_chunkedTransfer, "System.Void", "System.Boolean", property);
    VO2ROD_METHOD("get_downloadHandler", VuruzWebRequest_get_downloadHandler, "VuruzEngine.Networking.DownloadHandler",
                  "", property);
    VO2ROD_METHOD("set_downloadHandler", VuruzWebRequest_set_downloadHandler, "System.Void",
                  "VuruzEngine.Networking.DownloadHandler", property);
    VO2ROD_METHOD("get_uploadHandler", VuruzWebRequest_get_uploadHandler, "VuruzEngine.Networking.UploadHandler", "",
                  property);
    VO2ROD_METHOD("set_uploadHandler", VuruzWebRequest_set_uploadHandler, "System.Void",
                  "VuruzEngine.Networking.UploadHandler", property);
    VO2ROD_METHOD("get_certificateHandler", VuruzWebRequest_get_certificateHandler,
                  "VuruzEngine.Networking.CertificateHandler", "", property);
    VO2ROD_METHOD("get_disposeCertificateHandlerOnDispose", VuruzWebRequest_get_disposeCertificateHandlerOnDispose,
                  "System.Boolean", "", property);
    VO2ROD_METHOD("set_disposeCertificateHandlerOnDispose", VuruzWebRequest_set_disposeCertificateHandlerOnDispose_,
                  "System.Void", "System.Boolean", property);
    VO2ROD_METHOD("get_disposeDownloadHandlerOnDispose", VuruzWebRequest_get_disposeDownloadHandlerOnDispose,
                  "System.Boolean", "", property);
    VO2ROD_METHOD("set_disposeDownloadHandlerOnDispose", VuruzWebRequest_set_disposeDownloadHandlerOnDispose_,
                  "System.Void", "System.Boolean", property);
    VO2ROD_METHOD("get_disposeUploadHandlerOnDispose", VuruzWebRequest_get_disposeUploadHandlerOnDispose,
                  "System.Boolean", "", property);
    VO2ROD_METHOD("set_disposeUploadHandlerOnDispose", VuruzWebRequest_set_disposeUploadHandlerOnDispose_,
                  "System.Void", "System.Boolean", property);
    VO2ROD_METHOD("get_isModifiable", VuruzWebRequest_get_isModifiable, "System.Boolean", "", property);
    VO2ROD_METHOD("get_isDone", VuruzWebRequest_get_isDone, "System.Boolean", "", property);
    VO2ROD_METHOD("get_isNetworkError", VuruzWebRequest_get_isNetworkError, "System.Boolean", "", property);
    VO2ROD_METHOD("get_isHttpError", VuruzWebRequest_get_isHttpError, "System.Boolean", "", property);
    VO2ROD_METHOD("get_responseCode", VuruzWebRequest_get_responseCode, "System.Int64", "", property);
    VO2ROD_METHOD("get_error", VuruzWebRequest_get_error, "System.String", "", property);
    VO2ROD_METHOD("Get", VuruzWebRequest_Get, "VuruzEngine.Networking.VuruzWebRequest", "System.String", statics);
    VO2ROD_METHOD("GetWebErrorString", VuruzWebRequest_GetWebErrorString, "System.String",
                  "VuruzEngine.Networking.VuruzWebRequest/VuruzWebRequestError", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("GetHTTPStatusString", VuruzWebRequest_GetHTTPStatusString, "System.String", "System.Int64",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("EscapeURL", EscapeURLDefault, "System.String", "System.String", statics);
    VO2ROD_METHOD("EscapeURL", EscapeURLWithEncoding, "System.String", "System.String,System.Text.Encoding", statics);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_Networking_VuruzWebRequest_VuruzWebRequestMethod, VUZ_WEB_REQUEST_MODULE_IMAGE, "",
                  "VuruzWebRequestMethod", kTypeAttrNestedPrivate)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Networking_VuruzWebRequest));
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_Networking_VuruzWebRequest_VuruzWebRequestError, VUZ_WEB_REQUEST_MODULE_IMAGE, "",
                  "VuruzWebRequestError", kTypeAttrNestedPrivate)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Networking_VuruzWebRequest));
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()
