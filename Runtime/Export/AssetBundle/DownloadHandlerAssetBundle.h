#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/Hash128.h"

class Object;

// The native side of a managed DownloadHandlerAssetBundle: gathers a bundle's bytes as the transport
// hands them over and turns them into the bundle when a script first asks for it. Main thread.
class DownloadHandlerAssetBundle
{
public:
    enum State : int32_t
    {
        kStateFailed = -1,
        kStateReceiving = 0,
        // The download finished and the bundle has not been asked for.
        kStateDownloaded = 2,
        kStateBundleTaken = 3,
    };

    DownloadHandlerAssetBundle(const core::string& url, const core::string& name, const Hash128& hash, uint32_t crc);
    ~DownloadHandlerAssetBundle();
    DownloadHandlerAssetBundle(const DownloadHandlerAssetBundle&) = delete;
    DownloadHandlerAssetBundle& operator=(const DownloadHandlerAssetBundle&) = delete;

    // Made under the WebRequest label and bound to its managed object.
    static DownloadHandlerAssetBundle* Create(ScriptingObjectPtr managed, const core::string& url,
                                              const core::string& name, const Hash128& hash, uint32_t crc);
    static void Destroy(DownloadHandlerAssetBundle* handler);

    // The managed object is held weakly: it owns this handler, not the other way round.
    void SetManagedObject(ScriptingObjectPtr managed);
    ScriptingObjectPtr GetManagedObject() const { return m_Managed.Resolve(); }

    // The transport's side.
    void ReceiveData(const void* data, size_t size);
    void CompleteContent();

    // The first call after the download loads the bundle (on this thread) and posts its error once;
    // every later call answers the bundle it cached, null after a failure.
    Object* GetAssetBundle();

    State GetState() const { return m_State; }
    const core::string& GetURL() const { return m_URL; }
    const core::string& GetName() const { return m_Name; }
    const Hash128& GetHash() const { return m_Hash; }
    uint32_t GetCRC() const { return m_CRC; }

private:
    void ReleaseManagedObject();

    core::string m_URL;
    core::string m_Name;
    Hash128 m_Hash;
    uint32_t m_CRC;
    State m_State;
    // By instance id: the bundle can be unloaded while the handler lives.
    int32_t m_BundleInstanceID;
    dynamic_array<uint8_t> m_Data;
    ScriptingGCHandle m_Managed;
};
