// Reads one input as the analytics client's stored values. Text the reader refuses leaves the record as
// it was; text it takes must write back as text that reads to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Modules/VuruzAnalytics/Public/PersistentValues.h"
#include "Tests/Fuzz/QuietEngineLog.h"

using VuruzEngine::Analytics::PersistentValues;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    PersistentValues values;
    values.m_ConfigEtag = "etag";
    values.m_AppInstalled = true;
    values.m_RegisteredEvents[core::string("kept")] = 3;
    core::string before;
    values.ToJson(before);

    const core::string_ref text(reinterpret_cast<const char*>(data), size);
    core::string after;
    if (!values.FromJson(text))
    {
        values.ToJson(after);
        if (after != before)
            std::abort();
        return 0;
    }
    values.ToJson(after);
    PersistentValues again;
    if (!again.FromJson(after))
        std::abort();
    core::string twice;
    again.ToJson(twice);
    if (twice != after)
        std::abort();
    return 0;
}
