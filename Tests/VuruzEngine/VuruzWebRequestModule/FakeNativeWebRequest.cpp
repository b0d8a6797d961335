#include "Tests/VuruzEngine/VuruzWebRequestModule/FakeNativeWebRequest.h"
#include "Platform/VO2ROD/CorlibMemoryStream.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestAsyncOperation.h"

namespace
{
FakeWebRequestState* s_State = nullptr;
const intptr_t kRequestHandle = 0x100;
const intptr_t kHandlerHandle = 0x200;

intptr_t Create()
{
    // The fake plays one request at a time: a new one starts unsent.
    ++s_State->created;
    s_State->sent = false;
    s_State->done.store(false, std::memory_order_release);
    return kRequestHandle;
}
void Release(ScriptingObjectPtr)
{
    ++s_State->released;
}
void Abort(ScriptingObjectPtr)
{
    ++s_State->aborted;
}
ScriptingObjectPtr Begin(ScriptingObjectPtr)
{
    s_State->sent = true;
    if (s_State->beginReturnsNull)
        return nullptr;
    return scripting_object_new(VO2ROD_CLASS(VuruzEngine_Networking_VuruzWebRequestAsyncOperation));
}
int32_t SetMethod(ScriptingObjectPtr, int32_t method)
{
    ++s_State->setMethodCalls;
    if (s_State->sent)
        return 31;
    s_State->method = method;
    return s_State->answerCode;
}
int32_t SetCustomMethod(ScriptingObjectPtr, ScriptingStringPtr name)
{
    ++s_State->setMethodCalls;
    s_State->method = 4;
    s_State->customMethod = scripting_string_to_utf8(name);
    return s_State->answerCode;
}
int32_t SetUrl(ScriptingObjectPtr, ScriptingStringPtr url)
{
    ++s_State->setUrlCalls;
    s_State->url = scripting_string_to_utf8(url);
    return s_State->answerCode;
}
ScriptingStringPtr GetUrl(ScriptingObjectPtr)
{
    return scripting_string_new(s_State->url.c_str());
}
int32_t SetFlag(ScriptingObjectPtr, ScriptingBool)
{
    return 0;
}
int32_t SetHandler(ScriptingObjectPtr, ScriptingObjectPtr)
{
    return 0;
}
int32_t GetError(ScriptingObjectPtr)
{
    return s_State->error;
}
int64_t ResponseCode(ScriptingObjectPtr)
{
    return s_State->responseCode;
}
ScriptingBool IsModifiable(ScriptingObjectPtr)
{
    return s_State->sent ? 0 : 1;
}
ScriptingBool IsDone(ScriptingObjectPtr)
{
    s_State->donePolls.fetch_add(1, std::memory_order_relaxed);
    return s_State->done.load(std::memory_order_acquire) ? 1 : 0;
}
ScriptingBool IsNetworkError(ScriptingObjectPtr)
{
    return s_State->done.load(std::memory_order_acquire) && s_State->error != 0 && s_State->error != 10 ? 1 : 0;
}
ScriptingBool IsHttpError(ScriptingObjectPtr)
{
    return s_State->done.load(std::memory_order_acquire) && s_State->error == 10 ? 1 : 0;
}
ScriptingStringPtr ContentType(ScriptingObjectPtr)
{
    return scripting_string_new(s_State->contentType.c_str());
}
ScriptingArrayPtr ByteArray(ScriptingObjectPtr)
{
    return NewByteArray(s_State->body.data(), s_State->body.size());
}
intptr_t CreateBuffer(ScriptingObjectPtr)
{
    return kHandlerHandle;
}
intptr_t CreateCached(ScriptingObjectPtr, ScriptingStringPtr, ScriptingStringPtr name, void* hash, uint32_t crc)
{
    s_State->cacheName = scripting_string_to_utf8(name);
    const uint32_t* words = static_cast<const uint32_t*>(hash);
    for (int i = 0; i < 4; ++i)
        s_State->hash[i] = words[i];
    s_State->crc = crc;
    return kHandlerHandle;
}
// A live engine object stands for the bundle.
ScriptingObjectPtr NewBundle()
{
    ScriptingObjectPtr bundle = scripting_object_new(VO2ROD_CLASS(VuruzEngine_Object));
    reinterpret_cast<VuruzEngine_Object*>(bundle)->m_CachedPtr = reinterpret_cast<intptr_t>(bundle);
    return bundle;
}
ScriptingObjectPtr AssetBundle(ScriptingObjectPtr)
{
    ++s_State->bundleLoads;
    return NewBundle();
}
ScriptingObjectPtr LoadFromMemory(ScriptingArrayPtr, uint32_t)
{
    ++s_State->memoryBundleLoads;
    return NewBundle();
}
void HandlerRelease(ScriptingObjectPtr)
{
}
intptr_t CreateRaw(ScriptingObjectPtr, ScriptingArrayPtr data)
{
    s_State->uploadCreatedWithNull = data == nullptr;
    return kHandlerHandle;
}
void SetContentType(ScriptingObjectPtr, ScriptingStringPtr)
{
}
} // namespace

struct FakeNativeWebRequest::Slots
{
    FakeWebRequestState state;
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_Create> create{&Create};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_Release> release{&Release};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_Abort> abort{&Abort};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_BeginWebRequest> begin{&Begin};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_SetMethod> setMethod{&SetMethod};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_SetCustomMethod> setCustomMethod{&SetCustomMethod};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_SetUrl> setUrl{&SetUrl};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_GetUrl> getUrl{&GetUrl};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_SetChunked> setChunked{&SetFlag};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_SetUploadHandler> setUpload{&SetHandler};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_SetDownloadHandler> setDownload{&SetHandler};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_GetError> getError{&GetError};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_get_responseCode> responseCode{&ResponseCode};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_get_isModifiable> isModifiable{&IsModifiable};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_get_isDone> isDone{&IsDone};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_get_isNetworkError> isNetworkError{&IsNetworkError};
    ScopedInternalCallSlot<Binding::Networking_VuruzWebRequest_get_isHttpError> isHttpError{&IsHttpError};
    ScopedInternalCallSlot<Binding::Networking_DownloadHandler_GetContentType> contentType{&ContentType};
    ScopedInternalCallSlot<Binding::Networking_DownloadHandler_InternalGetByteArray> byteArray{&ByteArray};
    ScopedInternalCallSlot<Binding::Networking_DownloadHandler_Release> downloadRelease{&HandlerRelease};
    ScopedInternalCallSlot<Binding::Networking_DownloadHandlerBuffer_Create> createBuffer{&CreateBuffer};
    ScopedInternalCallSlot<Binding::Networking_DownloadHandlerAssetBundle_CreateCached_Injected> createCached{
        &CreateCached};
    ScopedInternalCallSlot<Binding::Networking_DownloadHandlerAssetBundle_get_assetBundle> assetBundle{&AssetBundle};
    ScopedInternalCallSlot<Binding::AssetBundle_LoadFromMemory_Internal> loadFromMemory{&LoadFromMemory};
    ScopedInternalCallSlot<Binding::Networking_UploadHandler_Release> uploadRelease{&HandlerRelease};
    ScopedInternalCallSlot<Binding::Networking_UploadHandlerRaw_Create> createRaw{&CreateRaw};
    ScopedInternalCallSlot<Binding::Networking_UploadHandlerRaw_InternalSetContentType> setContentType{
        &SetContentType};
    ScopedInternalCallSlot<Binding::Networking_CertificateHandler_Release> certificateRelease{&HandlerRelease};
};

FakeNativeWebRequest::FakeNativeWebRequest() : m_Slots(new Slots())
{
    s_State = &m_Slots->state;
}

FakeNativeWebRequest::~FakeNativeWebRequest()
{
    s_State = nullptr;
}

FakeWebRequestState& FakeNativeWebRequest::State()
{
    return m_Slots->state;
}

void FakeNativeWebRequest::Finish(int64_t responseCode, const std::string& contentType,
                                  const std::vector<uint8_t>& body)
{
    FakeWebRequestState& state = m_Slots->state;
    state.responseCode = responseCode;
    state.error = responseCode >= 400 ? 10 : 0;
    state.contentType = contentType;
    state.body = body;
    state.done.store(true, std::memory_order_release);
}
