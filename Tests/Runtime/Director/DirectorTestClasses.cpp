#include "Tests/Runtime/Director/DirectorTestSupport.h"
#include "Runtime/Utilities/CoreString.h"

std::vector<std::string>& DirectorCallLog()
{
    static std::vector<std::string> s_Log;
    return s_Log;
}

namespace
{
void Record(const char* name)
{
    DirectorCallLog().push_back(name);
}
void RecordFrame(const char* name, const PlayableFrameArgs* args)
{
    DirectorCallLog().push_back(std::string(name) + ":" + Format("%.3f", args->deltaTime).c_str());
}

void Noop(ScriptingObject*, HPlayable*, PlayableFrameArgs*) {}
void NoopHandle(ScriptingObject*, HPlayable*) {}

void OnGraphStart(ScriptingObject*, HPlayable*) { Record("OnGraphStart"); }
void OnGraphStop(ScriptingObject*, HPlayable*) { Record("OnGraphStop"); }
void OnPlayableDestroy(ScriptingObject*, HPlayable*) { Record("OnPlayableDestroy"); }
void OnBehaviourPlay(ScriptingObject*, HPlayable*, PlayableFrameArgs* a) { RecordFrame("OnBehaviourPlay", a); }
void OnBehaviourPause(ScriptingObject*, HPlayable*, PlayableFrameArgs* a) { RecordFrame("OnBehaviourPause", a); }
void OnBehaviourDelay(ScriptingObject*, HPlayable*, PlayableFrameArgs* a) { RecordFrame("OnBehaviourDelay", a); }
void PrepareData(ScriptingObject*, HPlayable*, PlayableFrameArgs* a) { RecordFrame("PrepareData", a); }
void PrepareFrame(ScriptingObject*, HPlayable*, PlayableFrameArgs* a) { RecordFrame("PrepareFrame", a); }

void RecursivePrepareFrame(ScriptingObject*, HPlayable* handle, PlayableFrameArgs*)
{
    Record("PrepareFrame");
    if (Playable* node = handle->Get())
        node->GetGraph()->Evaluate(0, 0, 0.0);
}
} // namespace

#define DIRECTOR_FRAME_METHOD(name, fn) \
    VO2ROD_METHOD(name, fn, "System.Void", "System.IntPtr,System.IntPtr", kMethodAttrPublic | kMethodAttrVirtual)
#define DIRECTOR_HANDLE_METHOD(name, fn) \
    VO2ROD_METHOD(name, fn, "System.Void", "System.IntPtr", kMethodAttrPublic | kMethodAttrVirtual)

// Stands in for the managed base class: its own methods must never be found.
VO2ROD_CLASS_BEGIN(DirectorTests_PlayableBehaviour, VUZ_DIRECTOR_TEST_IMAGE, "VuruzEngine.Playables", "PlayableBehaviour",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_FIELD(baseGain, "System.Single", kFieldAttrPublic);
    DIRECTOR_FRAME_METHOD("PrepareFrame", Noop);
    DIRECTOR_FRAME_METHOD("PrepareData", Noop);
    DIRECTOR_FRAME_METHOD("OnBehaviourPlay", Noop);
    DIRECTOR_HANDLE_METHOD("OnGraphStart", NoopHandle);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(DirectorTests_Recorder, VUZ_DIRECTOR_TEST_IMAGE, "DirectorTests", "Recorder",
                   VO2ROD_DEF(DirectorTests_PlayableBehaviour), kTypeAttrPublic)
    DIRECTOR_HANDLE_METHOD("OnGraphStart", OnGraphStart);
    DIRECTOR_HANDLE_METHOD("OnGraphStop", OnGraphStop);
    DIRECTOR_HANDLE_METHOD("OnPlayableDestroy", OnPlayableDestroy);
    DIRECTOR_FRAME_METHOD("OnBehaviourPlay", OnBehaviourPlay);
    DIRECTOR_FRAME_METHOD("OnBehaviourPause", OnBehaviourPause);
    DIRECTOR_FRAME_METHOD("OnBehaviourDelay", OnBehaviourDelay);
    DIRECTOR_FRAME_METHOD("PrepareData", PrepareData);
    DIRECTOR_FRAME_METHOD("PrepareFrame", PrepareFrame);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(DirectorTests_OnlyPrepareFrame, VUZ_DIRECTOR_TEST_IMAGE, "DirectorTests", "OnlyPrepareFrame",
                   VO2ROD_DEF(DirectorTests_PlayableBehaviour), kTypeAttrPublic)
    DIRECTOR_FRAME_METHOD("PrepareFrame", PrepareFrame);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(DirectorTests_NoCallbacks, VUZ_DIRECTOR_TEST_IMAGE, "DirectorTests", "NoCallbacks",
                   VO2ROD_DEF(DirectorTests_PlayableBehaviour), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(DirectorTests_Recursive, VUZ_DIRECTOR_TEST_IMAGE, "DirectorTests", "Recursive",
                   VO2ROD_DEF(DirectorTests_PlayableBehaviour), kTypeAttrPublic)
    DIRECTOR_FRAME_METHOD("PrepareFrame", RecursivePrepareFrame);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(DirectorTests_Settings, VUZ_DIRECTOR_TEST_IMAGE, "DirectorTests", "Settings", kTypeAttrPublic)
    VO2ROD_FIELD(gain, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(wide, "System.Double", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(DirectorTests_FieldTarget, VUZ_DIRECTOR_TEST_IMAGE, "DirectorTests", "FieldTarget",
                   VO2ROD_DEF(DirectorTests_PlayableBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(volume, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(enabled, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(settings, "DirectorTests.Settings", kFieldAttrPublic);
    VO2ROD_FIELD(precise, "System.Double", kFieldAttrPublic);
    VO2ROD_FIELD(count, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()
