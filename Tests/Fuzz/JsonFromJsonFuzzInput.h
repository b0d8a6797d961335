#pragma once
// The managed runtime and the classes of JsonFromJsonFuzzer, shared by the fuzzer and its seed writer.
// Input: byte 0 picks the class, the rest is the JSON text.
#include <cstdint>
#include "Modules/JSONSerialize/JSONSerializeModule.h"
#include "Tests/Fuzz/ManagedFieldsFuzzInput.h"
#include "Tests/Modules/JSONSerialize/JsonTableTestClasses.h"

// The field-transfer fuzz runtime with the JSON kinds among its tables; false when it cannot start.
inline bool StartJsonFromJsonFuzzRuntime()
{
    JSONSerializeModule::Initialize();
    return StartManagedFieldsFuzzRuntime();
}

constexpr uint8_t kJsonFromJsonFuzzClassCount = 7;

// The game's two tables, every plain row and its array, lists and arrays of classes, nested classes
// with callbacks, engine values held by managed objects, a chain of nested classes.
inline ScriptingClassPtr JsonFromJsonFuzzClass(uint8_t index)
{
    switch (index % kJsonFromJsonFuzzClassCount)
    {
    case 0: return VO2ROD_CLASS(JsonTests_AllPictureData);
    case 1: return VO2ROD_CLASS(JsonTests_AllTranslation);
    case 2: return VO2ROD_CLASS(FieldTests_Rows);
    case 3: return VO2ROD_CLASS(FieldTests_Collections);
    case 4: return VO2ROD_CLASS(FieldTests_Example);
    case 5: return VO2ROD_CLASS(FieldTests_Wrapped);
    default: return VO2ROD_CLASS(FieldTests_Chain);
    }
}
