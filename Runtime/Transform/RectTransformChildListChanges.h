#pragma once
#include <cstdint>

// Counts the changes of child lists at or below rect transforms (a child added, removed, moved or
// reordered), as the transform hierarchy reports them, main thread. 0 while they are not reported;
// otherwise it also moves whenever the reporting starts or stops. Code that found the children of a
// rect transform to be leaves can tell from an unchanged count that they still are, without asking
// each.
uint64_t GetRectTransformChildListChangeCount();
