#pragma once
#include <cstdint>

// The handle of a shader property name: an index into the process-wide name table. Names the device
// supplies itself carry a tag in the top two bits, so a consumer sees from the integer alone whether a
// value comes from a material or from the device.
struct FastPropertyName
{
    enum : uint32_t
    {
        kTagMask = 0xC0000000u,
        kBuiltinVectorTag = 0x40000000u,
        kBuiltinMatrixTag = 0x80000000u,
        kBuiltinTextureTag = 0xC0000000u,
        kIndexMask = 0x3FFFFFFFu,
    };

    int32_t index = -1;

    FastPropertyName() = default;
    explicit FastPropertyName(const char* name) { Init(name); }

    // Resolves the name (registering it when new). Before the table exists the call is queued and the
    // handle gets its index when the table's start-up hook runs; the text must stay valid until then.
    void Init(const char* name);
    // "<noninit>" for -1 and for plain indices the table does not hold.
    const char* GetName() const;

    bool IsValid() const { return index != -1; }
    bool IsBuiltin() const { return index != -1 && (static_cast<uint32_t>(index) & kTagMask) != 0; }
    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }
};

// Low 28 bits of the CRC-32 of the name: the key material animation bindings store.
uint32_t GetPropertyNameHash(const char* name);
// The registered name with this 28-bit hash (the last in name order when several share it), or -1.
int32_t FindPropertyIndexByNameHash(uint32_t hash);

// The name table's start-up and shutdown hooks; registered as a static initialiser of order 0.
namespace ShaderPropertyNames
{
void StaticInitialize(void* userData = nullptr);
void StaticCleanup(void* userData = nullptr);
bool IsInitialized();
// Number of plain indices handed out so far.
int32_t GetPlainNameCount();
} // namespace ShaderPropertyNames
