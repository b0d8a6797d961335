#include "Modules/VuruzAnalytics/Dispatcher/DataProducerListener.h"

// Out of line so the interface's type information lives in one object file.
VuruzEngine::Analytics::IDataProducerListener::~IDataProducerListener() = default;
