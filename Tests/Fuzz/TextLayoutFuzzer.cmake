# The layout pass on random rich text in random boxes, modes and auto-size settings, over the managed
# runtime of the font asset target, with the synthetic font and the layout text of the tests.
set(fuzz_runtime ${PROJECT_SOURCE_DIR}/Tests/Runtime/Scripting/ScriptingTestRuntime.cpp)
set(typeset_fixtures ${PROJECT_SOURCE_DIR}/Tests/Fixtures/Typeset)
vuruz_fuzzer(TextLayoutFuzzer SOURCES ${PROJECT_SOURCE_DIR}/Tests/Fuzz/TextLayoutFuzzer.cpp ${fuzz_runtime}
  ${typeset_fixtures}/LayoutText.cpp ${typeset_fixtures}/SyntheticFonts.cpp
  LIBS RuntimeManagedFieldTransfer RuntimeExport RuntimeMono RuntimeScripting VuruzEngineCoreModule VuruzEngineTextRenderingModule
  VuruzEngineUIModule VuruzEngineUIEventSystems VuruzEngineUICore VuruzEngineUIWidgets VuruzEngineUILayout
  VuruzEngineUISelectables VuruzEngineUIControls VuruzEngineIMGUIModule VuruzEngineAnimationModule VuruzTypeset DataTool
  ShaderTestFixtures
  SEEDS ${PROJECT_SOURCE_DIR}/Tests/Fuzz/TextLayoutFuzzerSeeds.cpp)
