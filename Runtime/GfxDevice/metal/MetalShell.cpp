/*
 * Holds the installed shell in one atomic pointer; nothing here deletes it.
 */
#include "Runtime/GfxDevice/metal/MetalShell.h"

#include <atomic>

namespace
{
std::atomic<MetalShell*> s_Shell{nullptr};
}

MetalShell* SetMetalShell(MetalShell* shell)
{
    return s_Shell.exchange(shell);
}

MetalShell* GetMetalShell()
{
    return s_Shell.load();
}
