#include "Modules/VuruzAnalytics/Public/LegacyAnalyticsValues.h"
#include <cstring>
#include "Runtime/Misc/PersistentDataPath.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
const char kUserIdMarker[] = "\"userid\":\"";
} // namespace

core::string FindAnalyticsValuesUserId(core::string_ref text)
{
    const size_t markerLength = sizeof(kUserIdMarker) - 1;
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* at = begin; static_cast<size_t>(end - at) >= markerLength; ++at)
    {
        if (std::memcmp(at, kUserIdMarker, markerLength) != 0)
            continue;
        const char* id = at + markerLength;
        for (const char* close = id; close < end; ++close)
        {
            if (*close == '"')
                return core::string(id, static_cast<size_t>(close - id));
        }
        return core::string();
    }
    return core::string();
}

core::string ReadAnalyticsValuesUserId()
{
    const core::string dataPath = ComputePersistentDataPath();
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const core::string projectId = settings != nullptr ? settings->cloudProjectId : core::string();
    // The later folder first; older players kept the file under "Cloud".
    const char* const folders[] = {"%s/Vuruz/%s/Analytics", "%s/Vuruz/%s/Cloud/Analytics"};
    for (const char* folder : folders)
    {
        const core::string path =
            AppendPathName(FormatString(folder, dataPath.c_str(), projectId.c_str()), "values");
        core::string text;
        if (ReadTextFile(text, path))
            return FindAnalyticsValuesUserId(text);
    }
    return core::string();
}
