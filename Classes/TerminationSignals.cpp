#include "Classes/TerminationSignals.h"
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>
#include <thread>
#include "Platform/UIKit/RunLoop.h"

namespace
{
const int kSignals[] = {SIGINT, SIGTERM};

int s_WriteEnd = -1;
volatile sig_atomic_t s_Received = 0;
bool s_Installed = false;

// Only what is safe in a handler: a flag, a write, and for a repeat the default action.
void OnTerminationSignal(int signal)
{
    if (s_Received != 0)
    {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    s_Received = 1;
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // The pipe is empty: this is its first byte, and a full pipe could only drop a repeat anyway.
    (void)!::write(s_WriteEnd, &number, 1);
    errno = saved;
}

void WatchTerminationSignals(int readEnd, void (*terminate)(int))
{
    for (;;)
    {
        unsigned char number = 0;
        const ssize_t got = ::read(readEnd, &number, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1)
            return;
        const int signal = number;
        RunLoop::GetMain().EnqueueMainQueue([terminate, signal] { terminate(signal); });
    }
}
} // namespace

bool InstallTerminationSignals(void (*terminate)(int signal))
{
    if (s_Installed)
        return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    // The handler never blocks, whatever the watcher is doing.
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    try
    {
        std::thread(&WatchTerminationSignals, ends[0], terminate).detach();
    }
    catch (const std::system_error&)
    {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    s_WriteEnd = ends[1];
    s_Installed = true;
    struct sigaction action = {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The engine's own blocking calls go on as if nothing had come.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
    {
        // Ignored by whoever started the player (a shell's background job), it stays ignored.
        struct sigaction inherited = {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
    return true;
}
