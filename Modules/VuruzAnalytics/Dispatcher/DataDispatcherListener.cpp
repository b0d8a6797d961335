#include "Modules/VuruzAnalytics/Dispatcher/DataDispatcherListener.h"

// Out of line so the interface's type information lives in one object file.
VuruzEngine::Analytics::IDataDispatcherListener::~IDataDispatcherListener() = default;
