#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Constant-initialised (constexpr constructor, trivial destructor): usable from any static
// constructor and still valid while static destructors unregister at exit.
GlobalCallbacks s_GlobalCallbacks;
} // namespace

GlobalCallbacks& GetGlobalCallbacks()
{
    return s_GlobalCallbacks;
}
