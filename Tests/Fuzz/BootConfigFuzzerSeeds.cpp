// Writes the seed corpus of BootConfigFuzzer into the folder given: boot.config texts in the data
// tool's form (one "key=value" line each, ended by a line break) with the keys the engine reads, and
// command lines with their arguments between NUL bytes.
#include <string>
#include <vector>
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
std::string Joined(const std::vector<std::string>& pieces, char end)
{
    std::string text;
    for (const std::string& piece : pieces)
        text += piece + end;
    return text;
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    corpus.Add("config", Joined({"gfx-enable-gfx-jobs=1", "gfx-jobs-sync=direct", "force-gfx-st=0",
                                 "max-num-loops-no-job-before-going-idle=10", "wait-for-native-debugger=0"},
                                '\n'));
    corpus.Add("config-repeated-keys", Joined({"force-gfx-st", "force-gfx-st = 1", "gfx-jobs-sync=", " =x"}, '\n'));
    std::string arguments = Joined({"player", "-force-gfx-st", "-gfx-jobs-sync", "threaded", "-batchmode",
                                    "-stackTraceLogType", "Full", "-forceFullStacktrace", "-1"},
                                   '\0');
    arguments.pop_back();
    corpus.Add("command-line", arguments);
    return true;
}
