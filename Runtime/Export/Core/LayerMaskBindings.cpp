#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"

int32_t InternalCalls::LayerMask_NameToLayer(ScriptingStringPtr layerName)
{
    ScriptingStringArgument name(layerName);
    // Before the global managers are loaded no layer has a name.
    const TagManager* tags = static_cast<const TagManager*>(GetManagerFromContext(ManagerContext::kTagManager));
    return tags != nullptr ? tags->NameToLayer(name.ToUTF8()) : -1;
}
