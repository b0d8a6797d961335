#pragma once

class PersistentManager;

// Lets the object model's manager loaders (ManagerContext.h) read "globalgamemanagers" and its
// assets through a persistent manager. The player installs it with GetPersistentManager() after
// CreatePersistentManager and uninstalls it before DestroyPersistentManager.
void InstallPersistentGlobalManagerLoader(PersistentManager& manager);
void UninstallPersistentGlobalManagerLoader();
