// Writes the seed corpus of PersistentValuesFuzzer: stored values as the client writes them, and the
// member shapes the reader treats apart.
#include "Modules/VuruzAnalytics/Public/PersistentValues.h"
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    VuruzEngine::Analytics::PersistentValues values;
    values.m_ConfigEtag = "\"5d8c-1\"";
    values.m_EngineVersion = "10.42.113f1";
    values.m_AppVersion = "1.0";
    values.m_AppInfoHash = 3735928559u;
    values.m_AppInstalled = true;
    values.m_RegisteredEvents[core::string("levelComplete")] = 1;
    core::string text;
    values.ToJson(text);
    corpus.Add("stored", std::string(text.c_str(), text.size()));
    corpus.Add("pairs", "{\"registered_events\":[{\"first\":\"a\",\"second\":1},{\"first\":\"a\"},{\"second\":2},7]}");
    corpus.Add("wrong-kinds", "{\"config_etag\":5,\"app_info_hash\":\"12\",\"app_installed\":1,\"registered_events\":{}}");
    corpus.Add("torn", "{\"config_etag\":\"abc\",\"app_in");
    return true;
}
