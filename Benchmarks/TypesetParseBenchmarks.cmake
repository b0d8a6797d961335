# The text object's input conversions, tag parser and layout snapshots, over the managed runtime of
# the benchmarks of managed classes.
target_sources(TypesetParseBenchmarks PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Support/ManagedBenchmarkRuntime.cpp
  ${PROJECT_SOURCE_DIR}/Tests/Fixtures/Typeset/DetachedText.cpp)
target_link_libraries(TypesetParseBenchmarks PRIVATE RuntimeMono RuntimeScripting RuntimeExport RuntimeGameObjectUtility
  VuruzEngineCoreModule VuruzEngineTextRenderingModule VuruzEngineUIModule VuruzEngineUIEventSystems VuruzEngineUICore
  VuruzEngineUIWidgets VuruzEngineUILayout
  VuruzEngineUISelectables VuruzEngineUIControls VuruzEngineIMGUIModule VuruzEngineAnimationModule VuruzTypeset)
