#include "Platform/VO2ROD/TlsInterfaceInstall.h"
#include <atomic>

namespace
{
// Installed on the main thread, read by whichever thread opens the first secure stream.
std::atomic<const void*> s_TlsInterface{nullptr};
}

void vo2rod_install_tls_interface(const void* table)
{
    s_TlsInterface.store(table, std::memory_order_release);
}

const void* vo2rod_get_tls_interface()
{
    return s_TlsInterface.load(std::memory_order_acquire);
}
