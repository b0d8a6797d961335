// Writes the seed corpus of RemoteConfigResponseFuzzer: responses with each section the engine reads,
// the map shapes of the limit records, and nesting deeper than any section has.
#include <string>
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    corpus.Add("all-sections",
               R"({"connect":{"enabled":true,"limit_user_tracking":true,"events":{"limits":{"a":{"limits":5}}}},)"
               R"("analytics":{"enabled":false,"events":{"custom_event":{"max_event_per_hour":3},)"
               R"("custom_limits":[{"first":"boss","second":{"enabled":false}}],"limits":null}},)"
               R"("performance":{"enabled":true},"prefs":{"speed":2,"names":["a","b"]}})");
    corpus.Add("wrong-kinds", R"({"connect":7,"analytics":[],"performance":"x","prefs":null})");
    corpus.Add("torn", R"({"analytics":{"events":{"custom_li)");
    // Well past the store's depth, and no deeper: libFuzzer makes inputs as long as the longest seed,
    // and at 200 kB each took milliseconds. Depths that would exhaust the stack are the unit tests'.
    corpus.Add("deep", std::string(1000, '[') + std::string(1000, ']'));
    corpus.Add("deep-prefs", "{\"prefs\":" + std::string(500, '[') + std::string(500, ']') + "}");
    return true;
}
