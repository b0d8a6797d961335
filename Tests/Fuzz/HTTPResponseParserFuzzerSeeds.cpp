// Writes the seed corpus of HTTPResponseParserFuzzer: one response of each framing, an interim
// response before the real one and a redirect. The first byte of each picks the split.
#include <string>
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    corpus.Add("length", std::string("\x17HTTP/1.1 200 OK\r\nContent-Length: 5\r\nServer: t\r\n\r\nhello"));
    corpus.Add("chunked", std::string("\x30HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n0\r\nT: 1\r\n\r\n"));
    corpus.Add("close", std::string("\x05HTTP/1.0 404 Not Found\r\n\r\nmissing"));
    corpus.Add("interim", std::string("\x1aHTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n"));
    corpus.Add("redirect", std::string("\x20HTTP/1.1 302 Found\r\nLocation: /next?a=1\r\nContent-Length: 0\r\n\r\n"));
    return corpus.IsWhole();
}
