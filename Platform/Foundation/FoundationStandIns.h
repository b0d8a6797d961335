#pragma once
#include "Platform/Foundation/ShellFolders.h"

// Fills the runtime's seams with the Linux stand-ins of the platform's foundation services: the
// shell folders and the data-asset catalog. The shell's start-up calls it before touching files.
void InstallFoundationStandIns(const ShellFolderSettings& settings);
void UninstallFoundationStandIns();
