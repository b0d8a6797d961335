#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/WebConnections/URLAuthenticationChallenge.h"

// The connection's server trust as the device decides it: the peer's chain (DER, leaf first) under the
// basic X.509 policy against the device's trust store, then the leaf's names against the host.
URLAuthenticationChallenge::TrustResult EvaluateWWWServerTrust(const std::vector<std::vector<uint8_t>>& chain, const std::string& host);
// Hands the evaluation above to the connections.
void InstallWWWServerTrust();
