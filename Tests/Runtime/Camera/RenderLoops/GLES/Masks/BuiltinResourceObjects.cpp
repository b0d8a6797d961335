/*
 * Resolves local ids through the persistent manager, against one fixed library path.
 */
#include "Tests/Runtime/Camera/RenderLoops/GLES/Masks/BuiltinResourceObjects.h"
#include "Runtime/Serialize/PersistentManager.h"

int32_t BuiltinResourceInstanceID(int64_t localID)
{
    return GetPersistentManager().GetInstanceIDFromPathAndLocalID("library/vuruz default resources", localID);
}
