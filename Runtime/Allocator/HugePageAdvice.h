#pragma once
#include <cstddef>

// Asks the system to back the whole 2 MB pages inside a large block with huge pages. Only for blocks
// that are written through at once (a hash table's bucket array): those are resident in full anyway,
// and then fault once per 2 MB instead of once per 4 KB, and their scattered probes miss the TLB less.
// Smaller blocks, and systems without the advice, are left as they are.
void AdviseHugePages(void* block, size_t size);
