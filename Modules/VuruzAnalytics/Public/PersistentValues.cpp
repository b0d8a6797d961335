#include "Modules/VuruzAnalytics/Public/PersistentValues.h"
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/JSONSerialize/JsonWrite.h"

namespace VuruzEngine
{
namespace Analytics
{
PersistentValues::PersistentValues() = default;

PersistentValues::~PersistentValues() = default;

void PersistentValues::ToJson(core::string& output)
{
    JSONWrite writer(0);
    Transfer(writer);
    writer.OutputToString(output);
}

bool PersistentValues::FromJson(core::string_ref text)
{
    if (text.empty())
        return false;
    // The reader wants terminated text; a torn or foreign file must not half-apply.
    core::string copy(text.data(), text.size());
    JSONRead reader(copy.data(), 0, false);
    if (reader.ParseErrorCode() != 0 || !reader.GetCurrentNode()->IsObject())
        return false;
    Transfer(reader);
    return true;
}
} // namespace Analytics
} // namespace VuruzEngine
