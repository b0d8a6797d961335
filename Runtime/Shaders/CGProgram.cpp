/*
 * Ties the CGProgram text asset to its type record: registration gives that record a factory and
 * the object size, and both type getters return the same record, so an instance and the class
 * agree on their type.
 */
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"

bool RegisterCGProgramClass()
{
    return SetNativeClassHooks(TypeRecords::CGProgram,
                               NativeClassHooks{&NativeObjectFactory<CGProgram>,
                                                static_cast<int32_t>(sizeof(CGProgram)), nullptr, nullptr, nullptr});
}

CGProgram::CGProgram(MemLabelId label, ObjectCreationMode mode)
    : TextAsset(label, mode), m_SourceName(kMemString), m_ProgramText(kMemString)
{
}

CGProgram::~CGProgram() = default;

const Vuruz::Type* CGProgram::GetType() const
{
    return &TypeRecords::CGProgram;
}

const Vuruz::Type* CGProgram::GetStaticType()
{
    return &TypeRecords::CGProgram;
}
