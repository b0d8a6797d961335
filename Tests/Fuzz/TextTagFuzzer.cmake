# The text object's input conversions and its tag parser on random UTF-16, over the managed runtime
# of the font asset target.
set(fuzz_runtime ${PROJECT_SOURCE_DIR}/Tests/Runtime/Scripting/ScriptingTestRuntime.cpp)
vuruz_fuzzer(TextTagFuzzer SOURCES ${PROJECT_SOURCE_DIR}/Tests/Fuzz/TextTagFuzzer.cpp ${fuzz_runtime}
  ${PROJECT_SOURCE_DIR}/Tests/Fixtures/Typeset/DetachedText.cpp
  LIBS RuntimeManagedFieldTransfer RuntimeExport RuntimeMono RuntimeScripting VuruzEngineCoreModule VuruzEngineTextRenderingModule
  VuruzEngineUIModule VuruzEngineUIEventSystems VuruzEngineUICore VuruzEngineUIWidgets VuruzEngineUILayout
  VuruzEngineUISelectables VuruzEngineUIControls VuruzEngineIMGUIModule VuruzEngineAnimationModule VuruzTypeset DataTool
  SEEDS ${PROJECT_SOURCE_DIR}/Tests/Fuzz/TextTagFuzzerSeeds.cpp)
