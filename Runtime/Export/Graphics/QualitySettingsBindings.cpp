#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/ColorUtility.h"

// The player settings' colour space; the settings install the query when they come into being.
int32_t InternalCalls::QualitySettings_get_activeColorSpace()
{
    return GetActiveColorSpace();
}
