#pragma once

// Script fields of type GUIStyle (and GUIStyle arrays) are stored as the whole native style record, in
// the engine's own files and in JSON.
// Installing adds the rows to the managed field transfer tables already made and to every set made
// later; without the GUI module the fields are not stored.
void InstallGUIStyleFieldTransfer();
void RemoveGUIStyleFieldTransfer();
