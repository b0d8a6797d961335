/*
 * Gathers the bytes of a download and turns them into an AssetBundle on demand. ReceiveData
 * appends chunks, CompleteContent marks the data as whole, and the first GetAssetBundle after that
 * loads it, frees the buffer and settles on taken or failed. Before completion GetAssetBundle
 * answers null.
 */
#include "Runtime/Export/AssetBundle/DownloadHandlerAssetBundle.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/AssetBundle/AssetBundleLoadFromMemory.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

DownloadHandlerAssetBundle::DownloadHandlerAssetBundle(const core::string& url, const core::string& name,
                                                       const Hash128& hash, uint32_t crc)
    : m_URL(url), m_Name(name), m_Hash(hash), m_CRC(crc), m_State(kStateReceiving), m_BundleInstanceID(0),
      m_Data(kMemWebRequest)
{
}

DownloadHandlerAssetBundle::~DownloadHandlerAssetBundle()
{
    ReleaseManagedObject();
}

DownloadHandlerAssetBundle* DownloadHandlerAssetBundle::Create(ScriptingObjectPtr managed, const core::string& url,
                                                               const core::string& name, const Hash128& hash,
                                                               uint32_t crc)
{
    DownloadHandlerAssetBundle* handler = VZ_NEW(DownloadHandlerAssetBundle, kMemWebRequest)(url, name, hash, crc);
    handler->SetManagedObject(managed);
    return handler;
}

void DownloadHandlerAssetBundle::Destroy(DownloadHandlerAssetBundle* handler)
{
    // The label must be the one Create allocated with.
    VZ_DELETE(handler, kMemWebRequest);
}

void DownloadHandlerAssetBundle::SetManagedObject(ScriptingObjectPtr managed)
{
    // The previous weak handle is given up before the member is overwritten with a new one.
    ReleaseManagedObject();
    m_Managed.AcquireWeak(managed);
}

void DownloadHandlerAssetBundle::ReleaseManagedObject()
{
    if (m_Managed.HasTarget())
        m_Managed.Release();
}

void DownloadHandlerAssetBundle::ReceiveData(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Chunks are joined in arrival order: 3 bytes and then 5 leave 8 in the buffer.
    m_Data.insert(m_Data.end(), bytes, bytes + size);
}

void DownloadHandlerAssetBundle::CompleteContent()
{
    // The guard keeps a repeated call from moving a taken or failed handler back to downloaded,
    // which would start a second load from the freed buffer.
    if (m_State == kStateReceiving)
        m_State = kStateDownloaded;
}

Object* DownloadHandlerAssetBundle::GetAssetBundle()
{
    if (m_State == kStateDownloaded)
    {
        core::string error;
        Object* bundle = AssetBundleLoadFromMemory(m_Data, m_CRC, &error);
        m_BundleInstanceID = bundle != nullptr ? bundle->GetInstanceID() : 0;
        // The bytes live on in the bundle's own storage, if anywhere.
        m_Data.clear_dealloc();
        if (bundle == nullptr || !error.empty())
        {
            // Covers a load that gave neither bundle nor text, so the log line still has a reason.
            if (error.empty())
                error = "the data could not be loaded as an AssetBundle";
            ErrorString(FormatString("Error while getting Asset Bundle: %s", error.c_str()).c_str());
            m_State = kStateFailed;
        }
        else
            m_State = kStateBundleTaken;
    }
    // Looked up by id on each call, so a bundle unloaded in the meantime gives null and not a
    // dangling pointer.
    return m_BundleInstanceID != 0 ? InstanceIDToObjectMap::find(m_BundleInstanceID) : nullptr;
}
