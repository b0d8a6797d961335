// Writes the seed corpus of EventContainerLoadFuzzer: containers as the queue saves them, and the line
// shapes the reader treats apart.
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    const std::string zero(1, '\0');
    corpus.Add("saved", "{\"type\":\"analytics.appStart.v1\",\"msg\":{\"ts\":1}}\n(5){\"a\":1}\n" + zero +
                            "{\"appid\":\"x\"}" + zero + "2" + zero + "1");
    corpus.Add("torn", "{\"a\":1}\n{\"b\"" + zero + "{}");
    corpus.Add("prefixes", "(x){}\n(5{}\n()a\n(2)\n(0)\n\n" + zero + zero + "3|http://h/" + zero + "-4");
    corpus.Add("header-only", zero + "{\"appid\":\"y\"}");
    return true;
}
