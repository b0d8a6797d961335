#pragma once
#include <cstring>
#include <deque>
#include "Modules/TLS/TlsInterface.h"

// Two one-way byte pipes between a client and a server context in the same thread. An empty pipe
// answers "would block", as a non-blocking socket would.
struct TlsMemoryPipe
{
    std::deque<uint8_t> bytes;
};

struct TlsPipeEnd
{
    TlsMemoryPipe* in;
    TlsMemoryPipe* out;

    static size_t Read(void* userData, uint8_t* buffer, size_t length, TlsErrorState* state)
    {
        TlsMemoryPipe& pipe = *static_cast<TlsPipeEnd*>(userData)->in;
        if (pipe.bytes.empty())
        {
            TlsErrorStateRaise(state, kTlsErrorWouldBlock);
            return 0;
        }
        const size_t count = length < pipe.bytes.size() ? length : pipe.bytes.size();
        std::copy(pipe.bytes.begin(), pipe.bytes.begin() + count, buffer);
        pipe.bytes.erase(pipe.bytes.begin(), pipe.bytes.begin() + count);
        return count;
    }

    static size_t Write(void* userData, const uint8_t* data, size_t length, TlsErrorState*)
    {
        TlsMemoryPipe& pipe = *static_cast<TlsPipeEnd*>(userData)->out;
        pipe.bytes.insert(pipe.bytes.end(), data, data + length);
        return length;
    }

    TlsStreamCallbacks Callbacks() { return TlsStreamCallbacks{&Read, &Write, this}; }
};

struct TlsPipePair
{
    TlsMemoryPipe toServer, toClient;
    TlsPipeEnd client{&toClient, &toServer};
    TlsPipeEnd server{&toServer, &toClient};
};
