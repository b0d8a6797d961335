/*
 * Parses JSON text into a reader placed on its root object, and on failure destroys that reader
 * before returning null.
 */
#include "Modules/JSONSerialize/JsonParseObjectText.h"
#include <cstdio>
#include "Modules/JSONSerialize/JsonRead.h"
#include "Runtime/Allocator/MemoryMacros.h"

JSONRead* ParseJsonObjectText(char* text, core::string& error, uint32_t extraFlags, bool textPadded)
{
    // The parsed strings point into text, so text must outlive the reader.
    JSONRead* reader =
        VZ_NEW_ALIGNED(JSONRead, kMemTempAlloc, 8)(text, extraFlags | kJsonUtilityTransferFlags, true, textPadded);
    const int code = reader->ParseErrorCode();
    if (code != 0)
    {
        DestroyJsonRead(reader);
        char message[160];
        std::snprintf(message, sizeof(message), "JSON parse error: %s", JsonParseErrorMessage(code));
        error.assign(message);
        return nullptr;
    }
    // Well-formed JSON such as [1] parses without error and is refused here.
    if (!reader->GetCurrentNode()->IsObject())
    {
        DestroyJsonRead(reader);
        error.assign("JSON must represent an object type.");
        return nullptr;
    }
    return reader;
}

void DestroyJsonRead(JSONRead* reader)
{
    // The label matches the one ParseJsonObjectText allocates with.
    VZ_DELETE(reader, kMemTempAlloc);
}
