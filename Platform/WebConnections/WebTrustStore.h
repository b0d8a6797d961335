#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/WebConnections/URLAuthenticationChallenge.h"

// The server-trust decision of a TLS connection, filled by the platform's security layer: it gets
// the peer's chain (DER, leaf first) and the host asked for, and answers the trust result. Unset,
// the connection judges the chain against the device's trust store itself. Any thread.
typedef URLAuthenticationChallenge::TrustResult (*WebServerTrustEvaluator)(const std::vector<std::vector<uint8_t>>& chain,
                                                                           const std::string& host);
void SetWebServerTrustEvaluator(WebServerTrustEvaluator evaluator);
WebServerTrustEvaluator GetWebServerTrustEvaluator();
