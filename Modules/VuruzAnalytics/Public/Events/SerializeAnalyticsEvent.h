#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
class BaseAnalyticsEvent;

// The event's record as compact JSON text into output; returns its type. A non-zero version wraps the
// fields as {"type":"<prefix>.<name>.v<version>","msg":{...}} (no prefix: "<name>.v<version>"); version
// 0 writes the bare name as "type" and the fields beside it. Moves a named parameter object out of the
// event.
core::string SerializeAnalyticsEvent(BaseAnalyticsEvent& event, core::string& output, uint32_t version,
                                     const char* prefix);
} // namespace Analytics
} // namespace VuruzEngine
