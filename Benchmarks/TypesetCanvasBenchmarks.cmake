# The canvas text beside the world text, over the text tests' scene fixtures (runtime, canvases,
# synthetic font and settings).
target_sources(TypesetCanvasBenchmarks PRIVATE ${PROJECT_SOURCE_DIR}/Tests/Runtime/Scripting/ScriptingTestRuntime.cpp
  ${PROJECT_SOURCE_DIR}/Tests/Fixtures/Typeset/SyntheticFonts.cpp ${PROJECT_SOURCE_DIR}/Tests/Fixtures/Typeset/TypesetTestFixture.cpp
  ${PROJECT_SOURCE_DIR}/Tests/Fixtures/Typeset/LayoutText.cpp ${PROJECT_SOURCE_DIR}/Tests/Runtime/Export/UI/UITestFixture.cpp
  ${PROJECT_SOURCE_DIR}/Tests/Typeset/WorldTextFixture.cpp ${PROJECT_SOURCE_DIR}/Tests/Fixtures/TestRun/TestRunFolder.cpp)
target_link_libraries(TypesetCanvasBenchmarks PRIVATE RuntimeExport RuntimeMono RuntimeScripting RuntimeGameObjectUtility
  VuruzEngineCoreModule VuruzEngineTextRenderingModule VuruzEngineUIModule VuruzEngineUIEventSystems VuruzEngineUICore
  VuruzEngineUIWidgets VuruzEngineUILayout
  VuruzEngineUISelectables VuruzEngineUIControls VuruzEngineIMGUIModule VuruzEngineAnimationModule VuruzTypeset ShaderTestFixtures GfxDeviceTestFixtures DataToolShaders
  RuntimeGraphicsMeshRenderer RuntimeFiltersMesh GTest::gtest)
