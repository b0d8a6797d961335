#include "Runtime/Serialize/PersistentGlobalManagerLoader.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GlobalManagerLoader.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
class PersistentGlobalManagerLoader : public GlobalManagerLoader
{
public:
    int32_t GetInstanceIDFromPathAndLocalID(const char* path, int64_t localIdentifier) override
    {
        return m_Manager != nullptr ? m_Manager->GetInstanceIDFromPathAndLocalID(path, localIdentifier) : 0;
    }
    // The preload list's class is built with the player; until then no object answers as one.
    bool CopyPreloadDataInstanceIDs(Object&, dynamic_array<int32_t>&) override { return false; }
    void LoadObjects(const int32_t* instanceIDs, size_t count) override
    {
        for (size_t i = 0; i < count; ++i)
            InstanceIDToObject(instanceIDs[i]);
    }
    int32_t LoadFileCompletely(const char* path) override
    {
        return m_Manager != nullptr && !m_Manager->LoadFileCompletelyAndIntegrate(path) ? 0 : 1;
    }

    PersistentManager* m_Manager = nullptr;
};

PersistentGlobalManagerLoader s_Loader;
} // namespace

void InstallPersistentGlobalManagerLoader(PersistentManager& manager)
{
    s_Loader.m_Manager = &manager;
    SetGlobalManagerLoader(&s_Loader);
}

void UninstallPersistentGlobalManagerLoader()
{
    if (GetGlobalManagerLoader() == &s_Loader)
        SetGlobalManagerLoader(nullptr);
    s_Loader.m_Manager = nullptr;
}
