#include "Platform/VO2ROD/VO2RODRuntime.h"
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/GCHandleTable.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingAssembly.h"
#include "Platform/VO2ROD/ScriptingDomain.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
std::vector<std::string> s_Arguments;
std::string s_BaseDirectory;
std::string s_ConfigDirectory;
std::string s_DataDirectory;
std::string s_DebuggerOptions;
std::string s_Configuration;
std::string s_StartupError;
std::atomic<bool> s_Initialized{false};
ScriptingDomain* s_Domain = nullptr;
// The runtime lives as long as the process: its assemblies are never freed, and neither is the list
// that holds them (destroyed at exit, it would leave them unreachable).
std::vector<ScriptingAssembly*>& Assemblies()
{
    static std::vector<ScriptingAssembly*>* assemblies = new std::vector<ScriptingAssembly*>();
    return *assemblies;
}

// The managed thread object of an attached thread, kept alive by a strong handle.
struct AttachedThread
{
    uint32_t handle = 0;
    ~AttachedThread()
    {
        if (handle != 0)
            scripting_gchandle_free(handle);
    }
};
thread_local AttachedThread t_Attached;

bool Fail(const std::string& reason)
{
    s_StartupError = reason;
    PrintfError("VO2ROD start-up failed: %s", reason.c_str());
    return false;
}
} // namespace

void vo2rod_set_commandline_arguments(int argc, const char* const argv[], const char* baseDirectory)
{
    s_Arguments.clear();
    for (int i = 0; i < argc && argv != nullptr; ++i)
        s_Arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    s_BaseDirectory = baseDirectory != nullptr ? baseDirectory : "";
}

void vo2rod_set_config_dir(const char* directory)
{
    s_ConfigDirectory = directory != nullptr ? directory : "";
}

void vo2rod_set_data_dir(const char* directory)
{
    s_DataDirectory = directory != nullptr ? directory : "";
}

void vo2rod_set_debugger_agent_options(const char* options)
{
    s_DebuggerOptions = options != nullptr ? options : "";
}

void vo2rod_set_config(const char* configuration)
{
    s_Configuration = configuration != nullptr ? configuration : "";
}

const std::string& vo2rod_get_startup_error()
{
    return s_StartupError;
}

const std::string& vo2rod_get_data_dir()
{
    return s_DataDirectory;
}

bool vo2rod_is_initialized()
{
    return s_Initialized.load();
}

bool vo2rod_init(const char* domainName)
{
    s_StartupError.clear();
    // The heap for the records; the marking threads after linking, which a starting program can
    // spend waiting for its shared libraries to load.
    GarbageCollector::InitializeHeap();
    if (!GarbageCollector::IsInitialized())
        return Fail("the collector did not start");

    std::string error;
    if (!ClassRegistry::Get().Link(error))
        return Fail("class records: " + error);

    GarbageCollector::Initialize();
    std::string path = s_DataDirectory;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += MetadataFile::kRelativePath;
    std::vector<MetadataFile::ImageEntry> images;
    if (!MetadataFile::Read(path, images, error) || !MetadataFile::Verify(images, error))
        return Fail(error);

    if (s_Initialized.load())
        return true;
    // After a shutdown the runtime starts again over the assemblies, statics and domain it kept.
    if (s_Domain == nullptr)
    {
        for (const MetadataFile::ImageEntry& entry : images)
        {
            ScriptingImage* image = ClassRegistry::Get().FindImage(entry.name.c_str());
            image->loaded = true;
            Assemblies().push_back(new ScriptingAssembly{image});
        }
        ClassRegistry::Get().AllocateStaticStorage();
        s_Domain = new ScriptingDomain{domainName != nullptr ? domainName : ""};
    }
    s_Initialized.store(true);
    CreateOutOfMemoryException();
    scripting_thread_attach(s_Domain);
    GarbageCollector::StartFinalizerThread();
    return true;
}

void vo2rod_shutdown()
{
    GarbageCollector::StopFinalizerThread();
    s_Initialized.store(false);
}

ScriptingDomain* scripting_domain_get()
{
    return s_Domain;
}

ScriptingImage* scripting_get_corlib()
{
    return ClassRegistry::Get().GetCorlib();
}

const char* scripting_image_get_name(const ScriptingImage* image)
{
    return image->name.c_str();
}

const char* scripting_image_get_assembly_name(const ScriptingImage* image)
{
    return image->assemblyName.c_str();
}

ScriptingAssembly* scripting_domain_assembly_open(ScriptingDomain*, const char* fileName)
{
    if (fileName == nullptr)
        return nullptr;
    for (ScriptingAssembly* assembly : Assemblies())
        if (assembly->image->name == fileName || assembly->image->assemblyName == fileName)
            return assembly;
    return nullptr;
}

ScriptingImage* scripting_assembly_get_image(const ScriptingAssembly* assembly)
{
    return assembly != nullptr ? assembly->image : nullptr;
}

ScriptingThreadPtr scripting_thread_attach(ScriptingDomain*)
{
    if (t_Attached.handle != 0)
        return scripting_gchandle_get_target(t_Attached.handle);
    if (!s_Initialized.load())
        return nullptr;
    if (!GarbageCollector::RegisterCurrentThread())
        return nullptr;
    ScriptingObject* thread = scripting_object_new(VO2ROD_CLASS(System_Threading_Thread));
    if (thread == nullptr)
        return nullptr;
    reinterpret_cast<System_Threading_Thread*>(thread)->m_ThreadId =
        static_cast<intptr_t>(std::hash<std::thread::id>()(std::this_thread::get_id()));
    t_Attached.handle = scripting_gchandle_new(thread, false);
    return thread;
}

bool scripting_thread_is_attached()
{
    return t_Attached.handle != 0;
}
