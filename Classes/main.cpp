#include "Classes/LinuxPlayerMain.h"
#include "Game/TableResourceText.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// A game table whose text no longer parses: the file that holds the text did not load whole.
void ReportDamagedTableFile(VuruzEngine_Object* asset)
{
    ReportObjectFileLoadFailed(GetInstanceIDFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(asset)));
}
} // namespace

int main(int argc, char** argv)
{
    return RunLinuxPlayer(argc, argv, [] { SetDamagedTableTextFunction(&ReportDamagedTableFile); });
}
