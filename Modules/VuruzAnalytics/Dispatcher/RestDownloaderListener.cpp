#include "Modules/VuruzAnalytics/Dispatcher/RestDownloaderListener.h"

// Out of line so the interface's type information lives in one object file.
VuruzEngine::Analytics::IRestDownloaderListener::~IRestDownloaderListener() = default;
