#pragma once
#include "Runtime/Utilities/CoreString.h"

// The "userid" an older analytics "values" file under the persistent data folder holds
// ("<data>/Vuruz/<project>/Analytics/values", else ".../Cloud/Analytics/values"); empty when there
// is none. Textual: the first "userid":" up to the next quote, no escapes decoded. Never writes.
core::string ReadAnalyticsValuesUserId();

// The same rule over text already read.
core::string FindAnalyticsValuesUserId(core::string_ref text);
