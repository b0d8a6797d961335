#include "Modules/VuruzAnalytics/Public/IAnalytics.h"

// Out of line so the interface's type information lives in one object file.
IAnalytics::~IAnalytics() = default;
