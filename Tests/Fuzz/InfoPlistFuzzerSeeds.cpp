// Writes the seed corpus of InfoPlistFuzzer into the folder given: a bundle's list with every kind of
// value around its strings, and the smallest list with a string.
#include <string>
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tests/Platform/Foundation/InfoPlistTestSupport.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    corpus.Add("bundle", std::string(kInfoPlist));
    corpus.Add("smallest", std::string("<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
                                       "<string>com.zorov3i.puzzles</string></dict></plist>"));
    return true;
}
