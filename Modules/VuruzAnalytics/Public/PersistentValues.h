#pragma once
#include "Modules/VuruzAnalytics/Public/BasePersistentValues.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
// The record as the client stores it: compact JSON in the file "values" or the preference
// "vuruz.analytics_values". No lock of its own: the client guards it.
class PersistentValues : public BasePersistentValues
{
public:
    PersistentValues();
    ~PersistentValues() override;

    using BasePersistentValues::Transfer;

    void ToJson(core::string& output);
    // False, changing nothing, for empty text or text that is not one JSON object.
    bool FromJson(core::string_ref text);
};
} // namespace Analytics
} // namespace VuruzEngine
