/*
 * Installs the shell folders before the data-asset catalog and removes the two in reverse order.
 */
#include "Platform/Foundation/FoundationStandIns.h"
#include "Platform/Foundation/DataAssetCatalog.h"

void InstallFoundationStandIns(const ShellFolderSettings& settings)
{
    InstallShellFolders(settings);
    InstallDataAssetCatalog();
}

void UninstallFoundationStandIns()
{
    UninstallDataAssetCatalog();
    UninstallShellFolders();
}
