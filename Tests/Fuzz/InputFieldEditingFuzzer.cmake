# The Typeset input field's editing model on random keys, pastes and keyboard texts, with the fake
# host of the tests.
vuruz_fuzzer(InputFieldEditingFuzzer SOURCES ${PROJECT_SOURCE_DIR}/Tests/Fuzz/InputFieldEditingFuzzer.cpp
  ${PROJECT_SOURCE_DIR}/Tests/Typeset/InputFieldFakeHost.cpp ${PROJECT_SOURCE_DIR}/Tests/Runtime/Scripting/ScriptingTestRuntime.cpp
  LIBS RuntimeManagedFieldTransfer RuntimeExport RuntimeMono RuntimeScripting VuruzEngineCoreModule VuruzEngineTextRenderingModule
  VuruzEngineUIModule VuruzEngineUIEventSystems VuruzEngineUICore VuruzEngineUIWidgets VuruzEngineUILayout
  VuruzEngineUISelectables VuruzEngineUIControls VuruzEngineIMGUIModule VuruzEngineAnimationModule VuruzTypeset DataTool)
