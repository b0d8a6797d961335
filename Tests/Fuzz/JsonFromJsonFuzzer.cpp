// Feeds one input as JSON text to the text-to-object road: a new object of the chosen class is made
// and filled, or the text is refused with an argument exception. Neither may read outside the text or
// overflow the stack, however the text nests.
#include <cstdint>
#include <cstdlib>
#include "Modules/JSONSerialize/JsonFromJson.h"
#include "Tests/Fuzz/JsonFromJsonFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    if (!StartJsonFromJsonFuzzRuntime() || size == 0)
        return 0;
    const ScriptingClassPtr klass = JsonFromJsonFuzzClass(data[0]);
    const core::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    ScriptingExceptionPtr exception = nullptr;
    const ScriptingObjectPtr object = JsonFromJson(text, nullptr, klass, &exception);
    // Exactly one of the two comes back.
    if ((object == nullptr) == (exception == nullptr))
        std::abort();
    return 0;
}
