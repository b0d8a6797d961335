#pragma once
#include <string>

// Start-up and shutdown of the runtime, in the order the scripting host calls them: arguments,
// folders, debugger options, vo2rod_init, configuration. Internal calls may be added at any time before.
void vo2rod_set_commandline_arguments(int argc, const char* const argv[], const char* baseDirectory);
void vo2rod_set_config_dir(const char* directory);
void vo2rod_set_data_dir(const char* directory);
// There is no debugger agent; the options are kept for completeness.
void vo2rod_set_debugger_agent_options(const char* options);
// Starts the collector, builds the class records and reads "<data dir>/Metadata/global-metadata.dat".
// False (nothing started) when the collector, the class records or the metadata file fail; the
// reason is in vo2rod_get_startup_error. A second successful call changes nothing; after a shutdown
// it starts the runtime again with the assemblies of the first start.
bool vo2rod_init(const char* domainName);
void vo2rod_set_config(const char* configuration);
// Stops the finalizer thread; the runtime no longer counts as initialised and attaches no new
// thread. Objects stay where they are.
void vo2rod_shutdown();
bool vo2rod_is_initialized();
const std::string& vo2rod_get_startup_error();
const std::string& vo2rod_get_data_dir();
