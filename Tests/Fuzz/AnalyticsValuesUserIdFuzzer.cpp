// Puts one input in the legacy analytics values file and reads the user id from it: the id is what the
// textual rule finds in the same bytes, and never holds the closing quote.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include "Modules/VuruzAnalytics/Public/LegacyAnalyticsValues.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Fuzz/FuzzSetUp.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
std::string s_Documents;

core::string FuzzDocuments()
{
    return s_Documents.c_str();
}

// The file the reader looks at first (no player settings: an empty project id).
const std::string& ValuesFolder()
{
    static const std::string folder = [] {
        const std::string& scratch = FuzzScratchFolder();
        if (scratch.empty())
            return std::string();
        s_Documents = scratch + "/Documents";
        ShellPathFunctions paths = {};
        paths.documentsPath = &FuzzDocuments;
        SetShellPathFunctions(paths);
        const std::string values = s_Documents + "/Vuruz//Analytics";
        if (!CreateDirectoryRecursive(values.c_str()))
        {
            ReportFuzzSetUpFailure("cannot make " + values);
            return std::string();
        }
        return values;
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::string& folder = ValuesFolder();
    if (folder.empty())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(folder + "/values", std::ios::binary | std::ios::trunc) << text;
    const core::string id = ReadAnalyticsValuesUserId();
    if (id != FindAnalyticsValuesUserId(core::string_ref(text.data(), text.size())))
        std::abort();
    if (std::string(id.c_str(), id.size()).find('"') != std::string::npos ||
        (!id.empty() && text.find(std::string(id.c_str(), id.size())) == std::string::npos))
        std::abort();
    return 0;
}
