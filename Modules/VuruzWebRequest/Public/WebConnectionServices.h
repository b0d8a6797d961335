#pragma once
#include <cstdint>
#include "Platform/WebConnections/URLRequest.h"

class WWWConnectionTransport;

// The shell's web connection, which sits above the engine: the shell fills these at launch (a
// test fills them with the shell's own). Without them every HTTP request fails to start.
struct WebConnectionServices
{
    // Null when the URL is none the connection can reach.
    void* (*create)(WWWConnectionTransport* transport, const char* method, const HTTPHeaderList& headers, const char* url);
    // No body and a nonzero length: the connection pulls the body through the transport, chunked.
    // The time-out is in whole seconds, all bits set for none.
    void (*start)(void* connection, const void* body, uint32_t bodyLength, uint64_t timeoutSeconds, bool wantCertificateCallback);
    void (*abort)(void* connection);
    void (*destroy)(void* connection);
};

void SetWebConnectionServices(const WebConnectionServices& services);
const WebConnectionServices& GetWebConnectionServices();
