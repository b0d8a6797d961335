#include <cstring>
#include "Modules/VuruzWebRequest/Public/CertificateHandler.h"
#include "Modules/VuruzWebRequest/Public/DownloadHandlerBuffer.h"
#include "Modules/VuruzWebRequest/Public/UploadHandlerRaw.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"

namespace
{
VuruzWebRequest& Request(ScriptingObjectPtr self)
{
    return GetRequiredNativePointer<VuruzWebRequest>(self);
}

ScriptingStringPtr NewString(const core::string& text)
{
    return scripting_string_new_len(text.c_str(), text.size());
}

// A handler argument: null detaches.
template <typename Handler> Handler* OptionalHandler(ScriptingObjectPtr handler)
{
    return static_cast<Handler*>(ScriptingObjectWithIntPtrField::GetPtr(handler));
}
} // namespace

intptr_t InternalCalls::Networking_VuruzWebRequest_Create()
{
    return reinterpret_cast<intptr_t>(VuruzWebRequest::Create());
}

void InternalCalls::Networking_VuruzWebRequest_Release(ScriptingObjectPtr self)
{
    Request(self).Release();
}

ScriptingObjectPtr InternalCalls::Networking_VuruzWebRequest_BeginWebRequest(ScriptingObjectPtr self)
{
    return Request(self).Begin();
}

void InternalCalls::Networking_VuruzWebRequest_Abort(ScriptingObjectPtr self)
{
    Request(self).Abort();
}

int32_t InternalCalls::Networking_VuruzWebRequest_SetMethod(ScriptingObjectPtr self, int32_t method)
{
    return static_cast<int32_t>(Request(self).SetMethod(method));
}

int32_t InternalCalls::Networking_VuruzWebRequest_SetCustomMethod(ScriptingObjectPtr self, ScriptingStringPtr method)
{
    VuruzWebRequest& request = Request(self);
    ScriptingStringArgument text(method);
    return static_cast<int32_t>(request.SetCustomMethod(text.ToUTF8()));
}

int32_t InternalCalls::Networking_VuruzWebRequest_GetError(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Request(self).GetError());
}

ScriptingStringPtr InternalCalls::Networking_VuruzWebRequest_GetUrl(ScriptingObjectPtr self)
{
    return NewString(Request(self).GetUrl());
}

int32_t InternalCalls::Networking_VuruzWebRequest_SetUrl(ScriptingObjectPtr self, ScriptingStringPtr url)
{
    VuruzWebRequest& request = Request(self);
    ScriptingStringArgument text(url);
    return static_cast<int32_t>(request.SetUrl(text.ToUTF8()));
}

int64_t InternalCalls::Networking_VuruzWebRequest_get_responseCode(ScriptingObjectPtr self)
{
    return Request(self).GetResponseCode();
}

ScriptingBool InternalCalls::Networking_VuruzWebRequest_get_isModifiable(ScriptingObjectPtr self)
{
    return Request(self).IsModifiable();
}

ScriptingBool InternalCalls::Networking_VuruzWebRequest_get_isDone(ScriptingObjectPtr self)
{
    return Request(self).IsDone();
}

ScriptingBool InternalCalls::Networking_VuruzWebRequest_get_isNetworkError(ScriptingObjectPtr self)
{
    return Request(self).GetState() == VuruzWebRequest::kStateNetworkError;
}

ScriptingBool InternalCalls::Networking_VuruzWebRequest_get_isHttpError(ScriptingObjectPtr self)
{
    return Request(self).GetState() == VuruzWebRequest::kStateHTTPError;
}

int32_t InternalCalls::Networking_VuruzWebRequest_SetChunked(ScriptingObjectPtr self, ScriptingBool chunked)
{
    return static_cast<int32_t>(Request(self).SetChunked(chunked != 0));
}

int32_t InternalCalls::Networking_VuruzWebRequest_SetUploadHandler(ScriptingObjectPtr self, ScriptingObjectPtr handler)
{
    return static_cast<int32_t>(Request(self).SetUploadHandler(OptionalHandler<UploadHandler>(handler)));
}

int32_t InternalCalls::Networking_VuruzWebRequest_SetDownloadHandler(ScriptingObjectPtr self, ScriptingObjectPtr handler)
{
    return static_cast<int32_t>(Request(self).SetDownloadHandler(OptionalHandler<DownloadHandler>(handler)));
}

void InternalCalls::Networking_DownloadHandler_Release(ScriptingObjectPtr self)
{
    GetRequiredNativePointer<DownloadHandler>(self).Release();
}

ScriptingStringPtr InternalCalls::Networking_DownloadHandler_GetContentType(ScriptingObjectPtr self)
{
    return NewString(GetRequiredNativePointer<DownloadHandler>(self).GetContentType());
}

ScriptingArrayPtr InternalCalls::Networking_DownloadHandler_InternalGetByteArray(ScriptingObjectPtr self)
{
    DownloadHandler* handler = static_cast<DownloadHandler*>(ScriptingObjectWithIntPtrField::GetPtr(self));
    if (handler == nullptr)
        scripting_raise_exception(CreateNullReferenceExceptionFormat("DownloadHandler has already been destroyed"));
    const uint8_t* data = handler->GetData();
    const uint64_t size = data != nullptr ? handler->GetDataSize() : 0;
    ScriptingArrayPtr array = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, static_cast<uintptr_t>(size));
    if (size > 0)
        std::memcpy(scripting_array_element_address(array, 1, 0), data, static_cast<size_t>(size));
    return array;
}

intptr_t InternalCalls::Networking_DownloadHandlerBuffer_Create(ScriptingObjectPtr wrapper)
{
    return reinterpret_cast<intptr_t>(DownloadHandlerBuffer::Create(wrapper));
}

void InternalCalls::Networking_UploadHandler_Release(ScriptingObjectPtr self)
{
    GetRequiredNativePointer<UploadHandler>(self).Release();
}

intptr_t InternalCalls::Networking_UploadHandlerRaw_Create(ScriptingObjectPtr wrapper, ScriptingArrayPtr data)
{
    const uint32_t length = data != nullptr ? scripting_array_length_u32(data) : 0;
    const void* bytes = length > 0 ? scripting_array_element_address(data, 1, 0) : nullptr;
    return reinterpret_cast<intptr_t>(UploadHandlerRaw::Create(wrapper, bytes, length));
}

void InternalCalls::Networking_UploadHandlerRaw_InternalSetContentType(ScriptingObjectPtr self, ScriptingStringPtr type)
{
    UploadHandler& handler = GetRequiredNativePointer<UploadHandler>(self);
    ScriptingStringArgument text(type);
    handler.SetContentType(text.ToUTF8());
}

void InternalCalls::Networking_CertificateHandler_Release(ScriptingObjectPtr self)
{
    GetRequiredNativePointer<CertificateHandler>(self).Release();
}
