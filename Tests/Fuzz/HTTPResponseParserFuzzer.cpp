// Feeds one input as a server's response, whole and then split at a point the first byte picks. The
// split never changes the verdict, the head or the body.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Platform/WebConnections/HTTPResponseParser.h"
#include "Tests/Platform/WebConnections/ResponseCollector.h"
#include "Tests/Fuzz/QuietEngineLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    if (size < 1)
        return 0;
    const size_t split = data[0] % size;
    ++data;
    --size;
    ResponseCollector whole;
    HTTPResponseParser first(whole);
    const bool firstOk = first.Feed(data, size) && (first.GetState() == HTTPResponseParser::kComplete || first.FinishAtClose());
    ResponseCollector pieces;
    HTTPResponseParser second(pieces);
    const size_t at = split < size ? split : size;
    const bool secondOk = second.Feed(data, at) && second.Feed(data + at, size - at) &&
                          (second.GetState() == HTTPResponseParser::kComplete || second.FinishAtClose());
    if (firstOk != secondOk || whole.heads != pieces.heads || whole.heads > 1)
        std::abort();
    if (firstOk && (whole.body != pieces.body || first.GetStatus() != second.GetStatus()))
        std::abort();
    if (firstOk && first.GetContentLength() >= 0 && static_cast<int64_t>(whole.body.size()) > first.GetContentLength())
        std::abort();
    return 0;
}
