/*
 * Turns a compute shader description into a stored body by filling a temporary ComputeShader and
 * serializing it, then adds that body to a file under class 72.
 */
#include "Tools/DataTool/Shaders/ComputeShaderWriter.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Shaders/ComputeShader.h"

namespace
{
constexpr int32_t kComputeShaderClassID = 72;
} // namespace

bool MakeComputeShaderBody(const ComputeShaderDescription& description, ObjectBody& body, std::string& error)
{
    Object* object = ProduceForWriting(&TypeRecords::ComputeShader, kMemShader, "ComputeShader", error);
    if (object == nullptr)
        return false;
    ComputeShader& shader = *static_cast<ComputeShader*>(object);
    shader.SetName(description.name.c_str());
    shader.GetVariants() = description.variants;
    body = MakeObjectBody(shader);
    // The object serves only as the source of the body, so it goes as soon as the body is made.
    DeleteObject(&shader);
    return true;
}

bool AddComputeShaderObject(SerializedFileWriter& writer, int64_t localID, const ComputeShaderDescription& description,
                            std::string* error)
{
    return AddMadeObject(writer, localID, kComputeShaderClassID, description, &MakeComputeShaderBody, error);
}
