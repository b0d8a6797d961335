#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Mono/ScriptSerializationCache.h"
#include "Runtime/Scripting/ManagedTransferer.h"

// An object's fields as the write kind's command list prints them, the way ToJson would.
inline std::string WriteWithJsonCommands(ScriptingObjectPtr object, uint32_t flags = 0)
{
    JSONWrite writer(flags);
    SerializationCommandList list;
    ScriptingClassPtr klass = scripting_object_get_class(object);
    EXPECT_TRUE(BuildSerializationCommandsForKind(kManagedTransferJsonWrite, klass, list));
    TransferCommandContext context = {1, object, klass, -1, nullptr, nullptr, nullptr, &writer, nullptr};
    RunSerializationCommands(list, writer, context);
    core::string text;
    EXPECT_TRUE(writer.OutputToString(text));
    return text.c_str();
}
