/*
 * Holds the one evaluator pointer in an atomic, so setting it on one thread and reading it on
 * another needs no lock.
 */
#include "Platform/WebConnections/WebTrustStore.h"
#include <atomic>

namespace
{
std::atomic<WebServerTrustEvaluator> s_Evaluator{nullptr};
}

void SetWebServerTrustEvaluator(WebServerTrustEvaluator evaluator)
{
    s_Evaluator.store(evaluator, std::memory_order_release);
}

WebServerTrustEvaluator GetWebServerTrustEvaluator()
{
    return s_Evaluator.load(std::memory_order_acquire);
}
