/*
 * Emits the pool code once for the element types that the header declares as extern templates.
 */
#include "VuruzEngine/CoreModule/PooledListDefinitions.h"

template struct PooledList<int32_t>;
template struct PooledList<VuruzEngine_Color32>;
template struct PooledList<VuruzEngine_Vector2>;
template struct PooledList<VuruzEngine_Vector3>;
template struct PooledList<VuruzEngine_Vector4>;
template struct PooledList<ScriptingObject*>;
