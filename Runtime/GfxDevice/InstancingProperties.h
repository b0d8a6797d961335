#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class GfxDevice;
class GpuProgramParameters;

// One per-instance property as the setters fill it.
struct InstancedProperty
{
    enum : uint8_t
    {
        kTypeFloat = 0,
        kTypeHalf = 1,
        kTypeInt = 2,
        kTypeMask = 0x0F,
        kVector = 0x10,
        kMatrix = 0x20,
    };

    int32_t name; // a built-in's plain name
    uint8_t constantBuffer;
    uint8_t builtin; // 255: a user property
    uint8_t typeFlags;
    uint8_t components;
    uint16_t offset; // of instance 0's value
    uint16_t stride;

    uint8_t GetDataType() const { return typeFlags & kTypeMask; }
    // 0 scalar, 1 vector, 2 matrix: the kind a property sheet files the name under.
    int32_t GetKind() const { return (typeFlags >> 4) & 3; }
};

// The per-instance data layout of one shader pass: which instancing constant buffers it reads and where
// each per-instance property sits in them. Built per pass and draw, owned by the caller.
class InstancingProperties
{
public:
    enum : uint32_t
    {
        kNotInstanced = 0xFFFFFFFFu
    };
    enum
    {
        kBuiltinMatrixCount = 16,
        // Properties read outside the instancing buffers.
        kNonInstancedKind = 3,
    };

    struct Property
    {
        int32_t constantBuffer = 0;
        // Low 4 bits: vertex-format code of one component.
        uint8_t format = 0;
        uint8_t count = 0;
        uint32_t offset = 0; // within one instance
        uint32_t stride = 0; // between instances
        int32_t nameID = -1;
        int32_t builtinIndex = -1;

        uint32_t GetEnd() const;
    };

    struct NamedKind
    {
        int32_t nameID;
        int32_t kind;
        bool operator<(const NamedKind& o) const { return nameID != o.nameID ? nameID < o.nameID : kind < o.kind; }
        bool operator==(const NamedKind& o) const { return nameID == o.nameID && kind == o.kind; }
    };

    // One member of an instancing constant buffer as a program declares it: an array (of the given
    // declared size) of structs whose fields are the per-instance properties.
    struct MemberDesc
    {
        const char* name = "";
        int32_t arraySize = 0; // 0 or less: not an array
        bool isStruct = true;
        uint32_t structSize = 0;          // stride between instances
        const Property* fields = nullptr; // constantBuffer and stride are filled in here
        int32_t fieldCount = 0;
    };
    struct ConstantBufferDesc
    {
        const char* name = "";
        int32_t nameID = -1;
        uint32_t size = 0;
        const MemberDesc* members = nullptr;
        int32_t memberCount = 0;
    };

    InstancingProperties();

    // Starts a new layout: constant buffers as the capabilities allow, not instanced, everything empty.
    void Reset();

    // One instancing constant buffer of a program: the buffer with non-struct arrays is left out with a
    // warning, an empty one is skipped, and anything but one run-time sized array member (declared with
    // 2 elements) gives up constant-buffer binding for the layout. Non-array members are warned about
    // and ignored.
    void AddInstancingConstantBuffer(const ConstantBufferDesc& buffer);

    // Building blocks for the walk over a pass's programs.
    // Finds or appends the buffer keyed by (size, name); answers its index.
    int32_t AddConstantBuffer(int32_t nameID, uint32_t size);
    // A member declared as an array of arraySize instances.
    void LimitInstanceCount(uint32_t arraySize);
    void AddProperty(const Property& property);
    void AddNonInstancedProperty(int32_t nameID);
    // The buffer cannot be bound per draw (not a single run-time sized array member).
    void DisableConstantBuffers() { m_UsesConstantBuffers = false; }
    // Representatives, the instance limit of the buffers, the sorted non-instanced list.
    void FinishLayout();

    // The setters' layout: properties sorted by (buffer, offset); a second property at a taken place,
    // or of a type the buffers cannot hold (bool and others), is not inserted (null). The record
    // answered is valid until the next insertion.
    InstancedProperty* AddProperty(int32_t nameID, int32_t constantBuffer, int32_t valueType, int32_t rows,
                                   int32_t columns, int32_t stride, int32_t offset);
    // Marks the built-in groups that lie contiguously in one buffer.
    void DetectGroups();
    // Every member of every struct array of the program's per-instance buffers, then the groups.
    void AddProgramInstancingBuffers(const GpuProgramParameters& params);
    // The whole layout of an applied pass from the parameters of its stage programs (null entries are
    // stages without a program): the setters' records and, for each, the walk entry that sizes its
    // buffer. False when the pass cannot be drawn instanced.
    bool InitFromPrograms(const GpuProgramParameters* const* stageParameters, int32_t stageCount);
    const dynamic_array<InstancedProperty>& GetInstancedProperties() const { return m_Instanced; }
    uint32_t GetGroupMask() const { return m_GroupMask; }
    uint32_t GetUsedBuiltinsMask() const { return m_UsedBuiltins; }

    bool IsInstanced() const { return m_MaxInstances != kNotInstanced; }
    bool UsesConstantBuffers() const { return m_UsesConstantBuffers; }
    uint32_t GetMaxInstances() const { return m_MaxInstances; }
    uint32_t GetBuiltinMatrixMask() const { return m_BuiltinMatrixMask; }
    int32_t GetConstantBufferCount() const { return static_cast<int32_t>(m_ConstantBuffers.size()); }
    uint64_t GetConstantBufferKey(int32_t index) const { return m_ConstantBuffers[index]; }
    int32_t GetConstantBufferNameID(int32_t index) const
    {
        return static_cast<int32_t>(m_ConstantBuffers[index] & 0xFFFFFFFFu);
    }
    int32_t GetRepresentative(int32_t index) const { return m_Representatives[index]; }
    const dynamic_array<Property>& GetProperties() const { return m_Properties; }
    const dynamic_array<NamedKind>& GetNonInstancedProperties() const { return m_NonInstanced; }

    // Sizes and allocates one block per constant buffer for n instances and binds the buffers when
    // the layout uses them. blocks, bufferIDs and sizes take GetConstantBufferCount() entries (the ids
    // are what UploadInstanceBufferData is given later). Answers the instance count the buffers are
    // bound for.
    uint32_t PrepareDraw(GfxDevice& device, void** blocks, int32_t* bufferIDs, uint32_t* sizes,
                         uint32_t instanceCount) const;

private:
    bool m_UsesConstantBuffers;
    uint32_t m_MaxInstances;
    uint32_t m_BuiltinMatrixMask;
    dynamic_array<NamedKind> m_NonInstanced;
    dynamic_array<uint64_t> m_ConstantBuffers;
    dynamic_array<int32_t> m_Representatives;
    dynamic_array<Property> m_Properties;
    // The setters' layout.
    dynamic_array<InstancedProperty> m_Instanced;
    uint32_t m_GroupMask;
    uint32_t m_UsedBuiltins;
};
