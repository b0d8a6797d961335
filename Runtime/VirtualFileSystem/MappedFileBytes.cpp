#include "Runtime/VirtualFileSystem/MappedFileBytes.h"
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

namespace
{
thread_local sigjmp_buf* t_FaultJump = nullptr;
struct sigaction s_PreviousBusAction;

void OnBusError(int signal, siginfo_t* info, void* context)
{
    if (sigjmp_buf* jump = t_FaultJump)
    {
        // The guarded read saved no signal mask (that costs a system call per read): the mask of the
        // interrupted code is in the context, and is put back before the jump.
        if (const ucontext_t* interrupted = static_cast<const ucontext_t*>(context))
            pthread_sigmask(SIG_SETMASK, &interrupted->uc_sigmask, nullptr);
        siglongjmp(*jump, 1);
    }
    // Not a guarded read: behave as whoever handled the signal before.
    if ((s_PreviousBusAction.sa_flags & SA_SIGINFO) != 0 && s_PreviousBusAction.sa_sigaction != nullptr)
    {
        s_PreviousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    if (s_PreviousBusAction.sa_handler != SIG_DFL && s_PreviousBusAction.sa_handler != SIG_IGN)
    {
        s_PreviousBusAction.sa_handler(signal);
        return;
    }
    // The faulting access runs again on return and ends the process as it would have.
    struct sigaction fallback;
    std::memset(&fallback, 0, sizeof(fallback));
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGBUS, &fallback, nullptr);
}

void InstallBusHandler()
{
    static std::once_flag s_Installed;
    std::call_once(s_Installed,
                   []
                   {
                       struct sigaction action;
                       std::memset(&action, 0, sizeof(action));
                       action.sa_sigaction = &OnBusError;
                       action.sa_flags = SA_SIGINFO | SA_ONSTACK;
                       sigemptyset(&action.sa_mask);
                       sigaction(SIGBUS, &action, &s_PreviousBusAction);
                   });
}

struct CopyWork
{
    const uint8_t* source;
    size_t size;
    void* destination;
};

void DoCopy(void* context)
{
    const CopyWork& work = *static_cast<const CopyWork*>(context);
    std::memcpy(work.destination, work.source, work.size);
}

struct HeldWork
{
    void (*work)(void*);
    void* context;
    const volatile uint8_t* probe;
};

void DoHeldWork(void* context)
{
    const HeldWork& held = *static_cast<const HeldWork*>(context);
    held.work(held.context);
    const uint8_t touched = *held.probe;
    (void)touched;
}

uint64_t PageSize()
{
    static const uint64_t s_PageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    return s_PageSize;
}
} // namespace

bool MappedFileBytes::Map(int descriptor)
{
    Unmap();
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
        return false;
    const size_t size = static_cast<size_t>(status.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);
    if (data == MAP_FAILED)
        return false;
    InstallBusHandler();
    m_Data = static_cast<const uint8_t*>(data);
    m_Size = size;
    m_Descriptor = descriptor;
    return true;
}

uint64_t MappedFileBytes::GetCurrentFileSize() const
{
    struct stat status;
    if (m_Descriptor < 0 || fstat(m_Descriptor, &status) != 0 || status.st_size < 0)
        return 0;
    return static_cast<uint64_t>(status.st_size);
}

void MappedFileBytes::Unmap()
{
    if (m_Data != nullptr)
        munmap(const_cast<uint8_t*>(m_Data), static_cast<size_t>(m_Size));
    m_Data = nullptr;
    m_Size = 0;
    m_Descriptor = -1;
}

bool MappedFileBytes::Copy(uint64_t offset, uint64_t size, void* destination) const
{
    if (m_Data == nullptr || !Covers(offset, size))
        return false;
    CopyWork work = {m_Data + offset, static_cast<size_t>(size), destination};
    return RunGuarded(&DoCopy, &work);
}

bool MappedFileBytes::CopyHeldRange(uint64_t offset, uint64_t size, void* destination) const
{
    if (m_Data == nullptr || !Covers(offset, size))
        return false;
    CopyWork work = {m_Data + offset, static_cast<size_t>(size), destination};
    return RunOverHeldRange(offset, size, &DoCopy, &work);
}

bool MappedFileBytes::RunOverHeldRange(uint64_t offset, uint64_t size, void (*work)(void*), void* context) const
{
    if (m_Data == nullptr || !Covers(offset, size))
        return false;
    // Every page wholly past a shortened file's end faults; only the page holding the new end reads
    // (as zeros past it). So if the first byte of the page after the range still reads once the work
    // is done, the file reaches past the range, and asking for its size each time is not needed.
    const uint64_t pageSize = PageSize();
    const uint64_t nextPage = (offset + size + pageSize - 1) / pageSize * pageSize;
    if (nextPage >= m_Size)
        return false;
    HeldWork held = {work, context, m_Data + nextPage};
    return RunGuarded(&DoHeldWork, &held);
}

bool MappedFileBytes::RunGuarded(void (*work)(void*), void* context)
{
    InstallBusHandler();
    sigjmp_buf* const outer = t_FaultJump;
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0)
    {
        t_FaultJump = outer;
        return false;
    }
    t_FaultJump = &jump;
    work(context);
    t_FaultJump = outer;
    return true;
}
