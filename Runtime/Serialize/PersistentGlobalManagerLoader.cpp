/*
 * Adapts a persistent manager to the loader interface through which global managers are read. One
 * static loader holds a borrowed manager pointer: installing sets the pointer before publishing
 * the loader, and uninstalling withdraws the loader before clearing the pointer. Preload lists are
 * read by a reference visit whose functor records the ids it is given.
 */
#include "Runtime/Serialize/PersistentGlobalManagerLoader.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GlobalManagerLoader.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"

namespace
{
class InstanceIDCopier : public GenerateIDFunctor
{
public:
    explicit InstanceIDCopier(dynamic_array<int32_t>& instanceIDs) : m_InstanceIDs(instanceIDs) {}
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        // Appends in visiting order, duplicates included, and hands back the same id so that the
        // visit changes no reference.
        m_InstanceIDs.push_back(instanceID);
        return instanceID;
    }

private:
    dynamic_array<int32_t>& m_InstanceIDs;
};

class PersistentGlobalManagerLoader : public GlobalManagerLoader
{
public:
    int32_t GetInstanceIDFromPathAndLocalID(const char* path, int64_t localIdentifier) override
    {
        return m_Manager != nullptr ? m_Manager->GetInstanceIDFromPathAndLocalID(path, localIdentifier) : 0;
    }
    bool CopyPreloadDataInstanceIDs(Object& preloadData, dynamic_array<int32_t>& instanceIDs) override
    {
        if (!preloadData.IsDerivedFrom(&TypeRecords::PreloadData))
            return false;
        // The class lives above this layer; its own reference visit reports the listed assets in
        // order, and they are the only references it holds.
        InstanceIDCopier copier(instanceIDs);
        PPtrRemapTransfer visit(kReadWriteFromSerializedFile, false);
        visit.SetGenerateIDFunctor(&copier);
        preloadData.Transfer(visit);
        return true;
    }
    void LoadObjects(const int32_t* instanceIDs, size_t count) override
    {
        // The lookup loads an object that is not in memory yet; the returned pointer is not
        // needed.
        for (size_t i = 0; i < count; ++i)
            InstanceIDToObject(instanceIDs[i]);
    }
    int32_t LoadFileCompletely(const char* path) override
    {
        // Gives 0 only when a manager is installed and its load fails; without a manager the
        // result is 1.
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
    // A different loader installed since then stays in place.
    if (GetGlobalManagerLoader() == &s_Loader)
        SetGlobalManagerLoader(nullptr);
    s_Loader.m_Manager = nullptr;
}
