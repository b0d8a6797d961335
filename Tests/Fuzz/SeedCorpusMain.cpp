// The entry of every seed writer: <program> <corpus folder>.
#include <cstdio>
#include "Tests/Fuzz/SeedCorpus.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 1;
    }
    SeedCorpus corpus(argv[1]);
    if (!WriteSeeds(corpus))
    {
        std::fprintf(stderr, "error: a seed of '%s' could not be made\n", argv[1]);
        return 1;
    }
    return corpus.IsWhole() ? 0 : 1;
}
