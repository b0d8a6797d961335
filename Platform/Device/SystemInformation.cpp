/*
 * Answers questions about the device from pinned overrides first and from uname or sysconf
 * otherwise. The text getters all go through Answer, which reads one override under the mutex and
 * falls back to one utsname field. Setting overrides replaces the whole set under that mutex, so
 * the next call already sees the change. A failed system call becomes empty text or zero, which
 * the bool functions report as false.
 */
#include "Platform/Device/SystemInformation.h"
#include <sys/utsname.h>
#include <unistd.h>
#include "Runtime/Threads/Mutex.h"

namespace
{
Mutex& OverridesMutex()
{
    static Mutex mutex;
    return mutex;
}

SystemInformationOverrides& Overrides()
{
    static SystemInformationOverrides overrides;
    return overrides;
}

// One uname field, or the override when one is pinned.
template <typename Field> core::string Answer(core::string SystemInformationOverrides::*pinned, Field field)
{
    {
        Mutex::AutoLock lock(OverridesMutex());
        // The reference points into the shared set; the returned copy is made before the lock is
        // released.
        const core::string& value = Overrides().*pinned;
        if (!value.empty())
            return value;
    }
    struct utsname names;
    if (::uname(&names) != 0)
        return core::string();
    // The field points into the local names, so its characters are copied out before returning.
    return core::string(field(names));
}
} // namespace

void SetSystemInformationOverrides(const SystemInformationOverrides& overrides)
{
    Mutex::AutoLock lock(OverridesMutex());
    Overrides() = overrides;
}

bool ShellSystemName(core::string& name)
{
    name = Answer(&SystemInformationOverrides::systemName, [](const utsname& n) { return n.sysname; });
    return !name.empty();
}

bool ShellSystemVersion(core::string& version)
{
    version = Answer(&SystemInformationOverrides::systemVersion, [](const utsname& n) { return n.release; });
    return !version.empty();
}

core::string GetOperatingSystemString()
{
    core::string name;
    core::string version;
    ShellSystemName(name);
    ShellSystemVersion(version);
    return name + " " + version;
}

core::string GetProcessorTypeString()
{
    const core::string type =
        Answer(&SystemInformationOverrides::processorType, [](const utsname& n) { return n.machine; });
    return type.empty() ? core::string("UNKNOWN") : type;
}

int32_t systeminfo::GetPhysicalMemoryMB()
{
    {
        Mutex::AutoLock lock(OverridesMutex());
        // Zero counts as pinned; only a negative value leaves the answer to sysconf.
        if (Overrides().physicalMemoryMB >= 0)
            return Overrides().physicalMemoryMB;
    }
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widened before multiplying, so the product is 64-bit even where long is 32-bit: 2097152
    // pages of 4096 bytes give 8192.
    const int64_t megabytes = static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
    return megabytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(megabytes);
}

bool ShellDeviceName(core::string& name)
{
    {
        // This scope ends before Answer locks the same mutex. When it returns false here, name
        // keeps the caller's text.
        Mutex::AutoLock lock(OverridesMutex());
        if (Overrides().noDeviceName)
            return false;
    }
    name = Answer(&SystemInformationOverrides::deviceName, [](const utsname& n) { return n.nodename; });
    return !name.empty();
}

bool GetDeviceName(core::string& name)
{
    return ShellDeviceName(name);
}

bool ShellDeviceModel(core::string& model)
{
    {
        Mutex::AutoLock lock(OverridesMutex());
        if (Overrides().noDeviceModel)
            return false;
    }
    // The hardware identifier: the machine type is Linux's nearest equivalent.
    model = Answer(&SystemInformationOverrides::deviceModel, [](const utsname& n) { return n.machine; });
    return !model.empty();
}
