// Writes the seed corpus of AnalyticsValuesUserIdFuzzer: values files of older analytics clients.
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    corpus.Add("values", "{\"userid\":\"3f2a9c0e5b7d41e8a6c2f0b9d4e7a1c3\",\"sessionid\":1234,\"app_ver\":\"1.0\"}");
    corpus.Add("spaced", "{\"userid\" : \"abc\"}");
    corpus.Add("unclosed", "{\"userid\":\"abc");
    corpus.Add("empty-id", "{\"userid\":\"\"}");
    return true;
}
