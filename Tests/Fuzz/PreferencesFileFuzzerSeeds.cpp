// Writes the seed corpus of PreferencesFileFuzzer into the folder given: files saved by the
// defaults store itself, with one value, with a value of each kind, and with many.
#include <string>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    bool ok = true;
    {
        FileDefaultsStore store(corpus.PathOf("one").c_str());
        ok &= store.SetInt("unlocked", 1) && store.Sync();
    }
    {
        FileDefaultsStore store(corpus.PathOf("kinds").c_str());
        ok &= store.SetInt("level", 17) && store.SetFloat("volume", 0.75f) && store.SetString("language", "de") &&
              store.SetString("player name \xC3\xA9", "") && store.Sync();
    }
    {
        FileDefaultsStore store(corpus.PathOf("many").c_str());
        for (int i = 0; i < 53; ++i)
            ok &= store.SetInt(("level" + std::to_string(i) + "Cleared").c_str(), i % 2);
        ok &= store.SetString("progress", std::string(300, 'p').c_str()) && store.Sync();
    }
    return ok;
}
