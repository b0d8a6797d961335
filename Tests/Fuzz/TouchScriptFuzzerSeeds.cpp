// Writes the seed corpus of TouchScriptFuzzer into the folder given: touch scripts as the player
// reads them, a tap, a drag with comments and blank lines, and a script with a bad line.
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    corpus.Add("tap", "3 0 began 100 200\n4 0 ended 100 200\n");
    corpus.Add("drag", "# two fingers\r\n2 0 began 10.5 20\n\n2 1 began -3 4.25\n3 0 moved 12 22\n"
                       "4 0 stationary 12 22\n5 0 ended 12 22\n5 1 cancelled 0 0");
    corpus.Add("bad-line", "3 0 began 1 2\n3 0 hover 1 2\n");
    return true;
}
