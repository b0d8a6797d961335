#include "Modules/AssetBundle/AssetBundleMemoryLoadAdapter.h"
#include "Modules/AssetBundle/LoadAssetBundleFromMemory.h"
#include "Runtime/BaseClasses/BaseObject.h"

void AssetBundleMemoryLoadAdapter::Process()
{
    // By instance id: a script may unload the bundle before the caller asks for it.
    Object* bundle = LoadAssetBundleFromMemory(m_Data, m_Size, m_CRC, &m_Error);
    m_AssetBundleInstanceID = bundle != nullptr ? bundle->GetInstanceID() : 0;
    m_Data = nullptr;
    m_Size = 0;
}

Object* AssetBundleMemoryLoadAdapter::GetAssetBundle()
{
    return m_AssetBundleInstanceID != 0 ? InstanceIDToObject(m_AssetBundleInstanceID) : nullptr;
}
