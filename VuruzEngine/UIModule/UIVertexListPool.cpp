/*
 * Emits the one instantiation that the header's extern template declaration relies on.
 */
#include "VuruzEngine/UIModule/UIVertexListPool.h"
#include "VuruzEngine/CoreModule/PooledListDefinitions.h"

template struct PooledList<VuruzEngine_UIVertex>;
