# The layout pass and its mesh upload, over the managed runtime of the benchmarks of managed classes,
# with the synthetic font and the layout text of the tests.
target_sources(TypesetLayoutBenchmarks PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Support/ManagedBenchmarkRuntime.cpp
  ${PROJECT_SOURCE_DIR}/Tests/Fixtures/Typeset/SyntheticFonts.cpp ${PROJECT_SOURCE_DIR}/Tests/Fixtures/Typeset/LayoutText.cpp)
target_link_libraries(TypesetLayoutBenchmarks PRIVATE RuntimeMono RuntimeScripting RuntimeExport RuntimeGameObjectUtility
  VuruzEngineCoreModule VuruzEngineTextRenderingModule VuruzEngineUIModule VuruzEngineUIEventSystems VuruzEngineUICore
  VuruzEngineUIWidgets VuruzEngineUILayout
  VuruzEngineUISelectables VuruzEngineUIControls VuruzEngineIMGUIModule VuruzEngineAnimationModule VuruzTypeset ShaderTestFixtures)
