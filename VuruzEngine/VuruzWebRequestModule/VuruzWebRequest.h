#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibEncoding.h"
#include "Platform/VO2ROD/CorlibUri.h"
#include "VuruzEngine/VuruzWebRequestModule/CertificateHandler.h"
#include "VuruzEngine/VuruzWebRequestModule/DownloadHandler.h"
#include "VuruzEngine/VuruzWebRequestModule/UploadHandler.h"

struct VuruzEngine_Networking_VuruzWebRequestAsyncOperation;

// VuruzEngine.Networking.VuruzWebRequest: one native request, configured while it is modifiable,
// then sent once. The handlers stay referenced here after disposal.
struct VuruzEngine_Networking_VuruzWebRequest
{
    ScriptingObject header;
    intptr_t m_Ptr;
    VuruzEngine_Networking_DownloadHandler* m_DownloadHandler;
    VuruzEngine_Networking_UploadHandler* m_UploadHandler;
    VuruzEngine_Networking_CertificateHandler* m_CertificateHandler;
    System_Uri* m_Uri;
    bool disposeCertificateHandlerOnDispose;
    bool disposeDownloadHandlerOnDispose;
    bool disposeUploadHandlerOnDispose;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_VuruzWebRequest);

// VuruzWebRequest/VuruzWebRequestMethod: the methods the engine knows by code.
enum : int32_t
{
    kWebRequestMethodGet = 0,
    kWebRequestMethodPost = 1,
    kWebRequestMethodPut = 2,
    kWebRequestMethodHead = 3,
};

// VuruzWebRequest/VuruzWebRequestError codes that the managed side tells apart.
enum : int32_t
{
    kWebRequestErrorOK = 0,
    kWebRequestErrorHTTP = 10,
    kWebRequestErrorAborted = 17,
    kWebRequestErrorRedirect = 30,
    kWebRequestErrorNotModifiable = 31,
};

// The base that relative and scheme-less URLs are completed against.
extern const char* const kWebRequestLocalBaseUrl;

VuruzEngine_Networking_VuruzWebRequest* VuruzWebRequest_New(ScriptingString* url, ScriptingString* method);
VuruzEngine_Networking_VuruzWebRequest* VuruzWebRequest_New(ScriptingString* url, ScriptingString* method,
                                                            VuruzEngine_Networking_DownloadHandler* downloadHandler,
                                                            VuruzEngine_Networking_UploadHandler* uploadHandler);
// A GET request with a buffering download handler.
VuruzEngine_Networking_VuruzWebRequest* VuruzWebRequest_Get(ScriptingString* url);

// The setters raise InvalidOperationException once the request was sent, or with the engine's message
// when it refuses the value.
ScriptingString* VuruzWebRequest_get_url(VuruzEngine_Networking_VuruzWebRequest* self);
void VuruzWebRequest_set_url(VuruzEngine_Networking_VuruzWebRequest* self, ScriptingString* value);
// ArgumentException for null or empty; the name is upper-cased by invariant rules.
void VuruzWebRequest_set_method(VuruzEngine_Networking_VuruzWebRequest* self, ScriptingString* value);
void VuruzWebRequest_set_chunkedTransfer(VuruzEngine_Networking_VuruzWebRequest* self, bool value);
VuruzEngine_Networking_DownloadHandler* VuruzWebRequest_get_downloadHandler(VuruzEngine_Networking_VuruzWebRequest* self);
void VuruzWebRequest_set_downloadHandler(VuruzEngine_Networking_VuruzWebRequest* self,
                                         VuruzEngine_Networking_DownloadHandler* value);
VuruzEngine_Networking_UploadHandler* VuruzWebRequest_get_uploadHandler(VuruzEngine_Networking_VuruzWebRequest* self);
void VuruzWebRequest_set_uploadHandler(VuruzEngine_Networking_VuruzWebRequest* self,
                                       VuruzEngine_Networking_UploadHandler* value);
VuruzEngine_Networking_CertificateHandler* VuruzWebRequest_get_certificateHandler(
    VuruzEngine_Networking_VuruzWebRequest* self);
void VuruzWebRequest_set_disposeDownloadHandlerOnDispose(VuruzEngine_Networking_VuruzWebRequest* self, bool value);

// The operation of the started transfer, or null when the engine reports it aborted.
VuruzEngine_Networking_VuruzWebRequestAsyncOperation* VuruzWebRequest_SendWebRequest(
    VuruzEngine_Networking_VuruzWebRequest* self);
bool VuruzWebRequest_get_isModifiable(VuruzEngine_Networking_VuruzWebRequest* self);
bool VuruzWebRequest_get_isDone(VuruzEngine_Networking_VuruzWebRequest* self);
bool VuruzWebRequest_get_isNetworkError(VuruzEngine_Networking_VuruzWebRequest* self);
bool VuruzWebRequest_get_isHttpError(VuruzEngine_Networking_VuruzWebRequest* self);
int64_t VuruzWebRequest_get_responseCode(VuruzEngine_Networking_VuruzWebRequest* self);
// Null without an error; the status line's code and reason for an HTTP error; else the engine's text.
ScriptingString* VuruzWebRequest_get_error(VuruzEngine_Networking_VuruzWebRequest* self);
void VuruzWebRequest_Dispose(VuruzEngine_Networking_VuruzWebRequest* self);

ScriptingString* VuruzWebRequest_GetWebErrorString(int32_t error);
ScriptingString* VuruzWebRequest_GetHTTPStatusString(int64_t responseCode);
// "HTTP/1.1 <code> <reason>", the text of an HTTP failure for this request and for WWW.
ScriptingString* VuruzWebRequest_HTTPErrorText(int64_t responseCode);

// Percent-encodes the UTF-8 bytes of the text; the result is read back under the encoding.
ScriptingString* VuruzWebRequest_EscapeURL(ScriptingString* s);
ScriptingString* VuruzWebRequest_EscapeURL(ScriptingString* s, System_Text_Encoding* e);
