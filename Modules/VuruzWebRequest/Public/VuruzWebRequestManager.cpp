#include "Modules/VuruzWebRequest/Public/VuruzWebRequestManager.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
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

VuruzWebRequestManager::VuruzWebRequestManager()
    : m_PendingItems(kMemWebRequest), m_LiveRequests(kMemWebRequest), m_MainThreadWork(kMemWebRequest)
{
}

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
    Mutex::AutoLock lock(m_WorkLock);
    m_AcceptsWork = true;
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
    // After the aborts, which resume the chains paused on the main thread: their completions, and
    // anything queued from now on, are dropped too.
    dynamic_array<MainThreadWork> dropped(kMemWebRequest);
    {
        Mutex::AutoLock lock(m_WorkLock);
        m_AcceptsWork = false;
        dropped.swap(m_MainThreadWork);
    }
    for (const MainThreadWork& work : dropped)
        work.drop(work.data);
    SecondHook();
    m_Initialized = 0;
}

void VuruzWebRequestManager::ScheduleMainThreadWork(WorkFunction run, WorkFunction drop, void* data, const void* owner)
{
    uint64_t id;
    {
        Mutex::AutoLock lock(m_WorkLock);
        if (m_AcceptsWork)
        {
            id = m_NextWorkId++;
            m_MainThreadWork.push_back(MainThreadWork{id, run, drop, data, owner});
        }
        else
            id = 0;
    }
    if (id == 0)
        drop(data);
    else
        GetBackgroundJobQueue()->ScheduleMainThreadJob(&RunMainThreadWork, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
}

bool VuruzWebRequestManager::TakeMainThreadWork(const void* owner)
{
    Mutex::AutoLock lock(m_WorkLock);
    bool taken = false;
    for (size_t i = 0; i < m_MainThreadWork.size();)
        if (m_MainThreadWork[i].owner == owner)
        {
            m_MainThreadWork.erase(m_MainThreadWork.begin() + i);
            taken = true;
        }
        else
            ++i;
    return taken;
}

void VuruzWebRequestManager::RunMainThreadWork(void* id)
{
    // Work taken back or dropped since leaves its job with nothing to do.
    const uint64_t wanted = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(id));
    MainThreadWork work{};
    {
        Mutex::AutoLock lock(s_Manager.m_WorkLock);
        dynamic_array<MainThreadWork>& queued = s_Manager.m_MainThreadWork;
        for (size_t i = 0; i < queued.size() && work.id == 0; ++i)
            if (queued[i].id == wanted)
            {
                work = queued[i];
                queued.erase(queued.begin() + i);
            }
    }
    if (work.id != 0)
        work.run(work.data);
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
