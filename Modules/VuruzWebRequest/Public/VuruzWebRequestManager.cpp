#include "Modules/VuruzWebRequest/Public/VuruzWebRequestManager.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"

namespace
{
VuruzWebRequestManager s_Manager;
bool s_ModuleInitialized = false;

void UpdateWebRequests()
{
    s_Manager.Update();
}

void WebRequestModuleBindings() {}

void InitializeWebRequestModule()
{
    if (s_ModuleInitialized)
        return;
    s_ModuleInitialized = true;
    s_Manager.Initialize();
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_VuruzWebRequestUpdate] = &UpdateWebRequests;
}

void CleanupWebRequestModule()
{
    if (!s_ModuleInitialized)
        return;
    s_ModuleInitialized = false;
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_VuruzWebRequestUpdate] = nullptr;
    s_Manager.Shutdown();
}
} // namespace

VuruzWebRequestManager::VuruzWebRequestManager() : m_PendingItems(kMemWebRequest), m_LiveRequests(kMemWebRequest) {}

VuruzWebRequestManager& GetVuruzWebRequestManager()
{
    return s_Manager;
}

void VuruzWebRequestManager::Initialize()
{
    if (m_Initialized)
        return;
    FirstHook();
    m_Initialized = 1;
}

void VuruzWebRequestManager::Shutdown()
{
    if (!m_Initialized)
        return;
    {
        Mutex::AutoLock lock(m_LiveLock);
        for (VuruzWebRequest* request : m_LiveRequests)
            if (request->GetState() == VuruzWebRequest::kStateInProgress)
                request->Abort();
    }
    SecondHook();
    m_Initialized = 0;
}

void VuruzWebRequestManager::Register(VuruzWebRequest* request)
{
    FirstHook();
    Mutex::AutoLock lock(m_LiveLock);
    m_LiveRequests.push_back(request);
}

void VuruzWebRequestManager::Unregister(VuruzWebRequest* request)
{
    SecondHook();
    Mutex::AutoLock lock(m_LiveLock);
    for (size_t i = 0; i < m_LiveRequests.size(); ++i)
        if (m_LiveRequests[i] == request)
        {
            m_LiveRequests[i] = m_LiveRequests.back();
            m_LiveRequests.pop_back();
            return;
        }
}

size_t VuruzWebRequestManager::GetLiveRequestCount()
{
    Mutex::AutoLock lock(m_LiveLock);
    return m_LiveRequests.size();
}

void VuruzWebRequestManager::AddPendingItem(PendingItem* item)
{
    Mutex::AutoLock lock(m_PendingLock);
    m_PendingItems.push_back(item);
}

void VuruzWebRequestManager::Update()
{
    Mutex::AutoLock lock(m_PendingLock);
    size_t i = 0;
    while (i < m_PendingItems.size())
    {
        if (m_PendingItems[i]->Update())
        {
            // The moved item is looked at next.
            m_PendingItems[i] = m_PendingItems.back();
            m_PendingItems.pop_back();
        }
        else
            ++i;
    }
}

void InstallVuruzWebRequestModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_WebRequest,
                             StaticModuleCallbacks{&WebRequestModuleBindings, &InitializeWebRequestModule, &CleanupWebRequestModule});
}
