#pragma once
#include "Runtime/Misc/AsyncReadManager.h"

// A read manager this process started has no thread in a forked child: the child's reads would wait
// for it and its clean-up would join it. It stops while this lives, so a player child starts its own.
class ReadManagerStoppedForChild
{
public:
    ReadManagerStoppedForChild() : m_WasRunning(GetAsyncReadManager() != nullptr)
    {
        if (m_WasRunning)
            DestroyAsyncReadManager();
    }
    ~ReadManagerStoppedForChild()
    {
        if (m_WasRunning)
            StartAsyncReadManager();
    }
    ReadManagerStoppedForChild(const ReadManagerStoppedForChild&) = delete;
    ReadManagerStoppedForChild& operator=(const ReadManagerStoppedForChild&) = delete;

private:
    bool m_WasRunning;
};
