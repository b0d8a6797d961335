#pragma once
#include "Modules/TLS/TlsInterface.h"

// The table, built on first call; the same address every time.
const TlsInterface& GetTlsInterface();

// Gives the static module "TLS" its load and unload callbacks: the load hands the table to the
// managed runtime once.
void InstallTlsModuleCallbacks();
// The load and unload callbacks themselves.
void TlsModuleInitialize();
void TlsModuleCleanup();
