#include "Modules/VuruzWebRequestAssetBundle/Public/DownloadHandlerAssetBundle.h"
#include <cstring>
#include "Modules/AssetBundle/AssetBundleLoadFromCacheAsyncOperation.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

namespace
{
const char* const kDownloadError = "Error while downloading Asset Bundle: %s";
const uint32_t kErrorReceivedNoData = 19;
} // namespace

DownloadHandlerAssetBundle::DownloadHandlerAssetBundle(const core::string& url, const core::string& name,
                                                       const Hash128& hash, uint32_t crc)
    : m_Operation(nullptr), m_AssetBundle(nullptr), m_State(kStateCreated)
{
    uint8_t bytes[kBundleHashSize];
    std::memcpy(bytes, &hash, sizeof(bytes));
    m_Operation = VZ_NEW(AssetBundleLoadFromCacheAsyncOperation, kMemDefault)(kMemDefault, url, name, bytes, crc);
    m_Operation->SetDisplayName(url);
}

DownloadHandlerAssetBundle* DownloadHandlerAssetBundle::Create(ScriptingObjectPtr managed, const core::string& url,
                                                               const core::string& name, const Hash128& hash,
                                                               uint32_t crc)
{
    DownloadHandlerAssetBundle* handler = VZ_NEW(DownloadHandlerAssetBundle, kMemWebRequest)(url, name, hash, crc);
    handler->SetManagedObject(managed);
    return handler;
}

DownloadHandlerAssetBundle::~DownloadHandlerAssetBundle()
{
    ReleaseOperation();
}

void DownloadHandlerAssetBundle::ReleaseOperation()
{
    if (m_Operation == nullptr)
        return;
    // Cancel gives up the pending work's reference unless the integration did, whatever error came
    // before; a made bundle's load is left as it is.
    if (GetState() != kStateObtained)
        m_Operation->Cancel();
    m_Operation->Release();
    m_Operation = nullptr;
}

void DownloadHandlerAssetBundle::CancelOperation()
{
    // Our reference stays until destruction: the main thread may still be asking for progress.
    if (m_Operation != nullptr && GetState() != kStateObtained)
        m_Operation->Cancel();
}

void DownloadHandlerAssetBundle::Fail(const char* format)
{
    m_State.store(kStateFailed, std::memory_order_release);
    ErrorString(FormatString(format, m_Operation->GetErrorMessage().c_str()).c_str());
}

uint64_t DownloadHandlerAssetBundle::ReceiveData(const void* bytes, uint64_t length)
{
    if (m_Operation != nullptr)
    {
        switch (GetState())
        {
            case kStateReceiving:
                if (m_Operation->Feed(bytes, static_cast<size_t>(length)))
                {
                    AddReceivedBytes(length);
                    return length;
                }
                Fail(kDownloadError);
                return 0;
            case kStateFailed:
            case kStateObtained:
                break;
            default:
                return length;
        }
    }
    CancelOperation();
    return 0;
}

void DownloadHandlerAssetBundle::CompleteContent()
{
    if (m_Operation != nullptr)
    {
        switch (GetState())
        {
            case kStateReceiving:
                if (GetReceivedBytes() == 0)
                {
                    m_State.store(kStateFailed, std::memory_order_release);
                    ErrorString("Asset Bundle download is complete, but no data have been received");
                }
                else if (m_Operation->Finish())
                    m_State.store(kStateReady, std::memory_order_release);
                else
                    Fail(kDownloadError);
                return;
            case kStateFailed:
            case kStateObtained:
                break;
            default:
                return;
        }
    }
    CancelOperation();
}

uint64_t DownloadHandlerAssetBundle::GetCapacity() const
{
    return m_Operation != nullptr ? m_Operation->GetExpectedArchiveSize() : 0;
}

float DownloadHandlerAssetBundle::GetProgress() const
{
    if (GetState() == kStateFailed)
        return 1.0f;
    return m_Operation != nullptr ? m_Operation->GetProgress() : 0.0f;
}

uint32_t DownloadHandlerAssetBundle::OnStart()
{
    if (m_Operation == nullptr)
        return 0;
    // A cached entry that fails its check is deleted by the look-up, and the download writes anew.
    const bool cached = m_Operation->TryOpenFromCache();
    m_State.store(cached ? kStateReady : kStateReceiving, std::memory_order_release);
    return cached ? 1 : 0;
}

void DownloadHandlerAssetBundle::OnAbort()
{
    DownloadHandler::OnAbort();
    int32_t state = GetState();
    while (state != kStateFailed && state != kStateObtained &&
           !m_State.compare_exchange_weak(state, kStateFailed, std::memory_order_acq_rel))
    {
    }
}

bool DownloadHandlerAssetBundle::IsComplete() const
{
    const int32_t state = GetState();
    if (state == kStateFailed || state == kStateReady || state == kStateObtained)
        return true;
    return m_Operation != nullptr && m_Operation->IsDone();
}

uint32_t DownloadHandlerAssetBundle::GetCompletionError() const
{
    return GetState() == kStateFailed && GetReceivedBytes() == 0 ? kErrorReceivedNoData : 0;
}

Object* DownloadHandlerAssetBundle::GetAssetBundle()
{
    if (GetState() != kStateReady || m_Operation == nullptr)
        return m_AssetBundle;
    // Mounts the archive and makes the bundle, logging its own error, and gives up the pending
    // work's reference.
    m_Operation->CompleteSynchronously();
    const int32_t id = m_Operation->GetAssetBundleInstanceID();
    if (m_Operation->GetErrorCode() != AssetBundleLoadFromAsyncOperation::kErrorNone || id == 0)
    {
        m_State.store(kStateFailed, std::memory_order_release);
        ErrorString(FormatString("Error while getting Asset Bundle: %s", m_Operation->GetErrorMessage().c_str()).c_str());
        return nullptr;
    }
    m_AssetBundle = InstanceIDToObject(id);
    m_State.store(kStateObtained, std::memory_order_release);
    return m_AssetBundle;
}
