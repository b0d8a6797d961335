#pragma once
#include <cstdint>

// Counts the changes of which components game objects hold (added, removed, reordered, replaced,
// reloaded) and of which managed object stands for an object (made, bound, cleared). Code that
// keeps the managed components it found on objects can tell from an unchanged count that asking
// again would find the same, without asking.
uint64_t GetComponentListChangeCount();
void NoteComponentListChange();
