#include "Modules/VuruzAnalytics/Dispatcher/DispatcherServiceListener.h"

// Out of line so the interface's type information lives in one object file.
IDispatcherServiceListener::~IDispatcherServiceListener() = default;
