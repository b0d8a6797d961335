#pragma once
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Animation/animcore/GenericBinding.h"
#include "Runtime/Utilities/CoreString.h"

class GameObject;
class MonoBehaviour;
class Object;
namespace animcore
{
struct Skeleton;
}
class Transform;
namespace Vuruz
{
class Type;
}

enum AnimationBindType : int32_t
{
    kUnbound = 0,
    kBindFloat = 5,
    kBindBool = 6,
    kBindGameObjectActive = 7,
    kBindScriptObjectReference = 9,
    kBindInt = 10,
    kBindEnum = 11,
    kFirstCustomBinding = 21,
    kCustomBindingCount = 40, // custom numbers are 21 to 39
};

// The Animator attributes that animcore consumes (root motion and muscles).
const uint8_t kAnimatorCustomType = 8;

// The runtime-only byte of a binding that is never stored: set when the curve drives a script field
// of enum type.
inline bool IsEnumCurve(const animcore::GenericBinding& binding)
{
    return binding.reserved != 0;
}

class IAnimationBinding;

// One curve bound to a live object.
struct BoundCurve
{
    void* targetPtr = nullptr;
    int32_t bindType = kUnbound;
    IAnimationBinding* customBinding = nullptr;
    Object* targetObject = nullptr;
};

// A module's animatable properties, registered under a custom binding number.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const BoundCurve& bound) const = 0;
    virtual bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, animcore::GenericBinding& out) const = 0;
    virtual const Vuruz::Type* BindValue(Object& target, const animcore::GenericBinding& binding,
                                         BoundCurve& bound) const = 0;
    virtual core::string SerializedPropertyPathToCurveAttribute(Object&, const char*) const { return core::string(); }
    virtual core::string CurveAttributeToSerializedPath(const BoundCurve&) const { return core::string(); }
};

struct AnimationPropertyEntry
{
    uint32_t hash;
    uint32_t offset;
    int32_t kind;
    const Vuruz::Type* referenceType;
};

struct AnimationPropertyTable
{
    const void* key; // managed class of a script table, null for a native table
    const Vuruz::Type* type;
    uint32_t count;
    AnimationPropertyEntry* entries;

    // The entry of that hash, or null.
    const AnimationPropertyEntry* Find(uint32_t hash) const;
};

// Turns curve identities into direct write targets in a live scene and writes animated values
// through them. One process-wide instance; main thread.
class GenericAnimationBindingCache
{
public:
    GenericAnimationBindingCache();
    ~GenericAnimationBindingCache();
    GenericAnimationBindingCache(const GenericAnimationBindingCache&) = delete;
    GenericAnimationBindingCache& operator=(const GenericAnimationBindingCache&) = delete;

    // Numbers outside 21..39 are refused: they would index past the binding table.
    bool RegisterIAnimationBinding(const Vuruz::Type* type, int32_t customBinding, IAnimationBinding* binding);
    // Curves made or bound afterwards no longer reach the binding; for a binding that is freed.
    void UnregisterIAnimationBinding(const IAnimationBinding* binding);
    void CreateGenericBinding(const char* path, const Vuruz::Type* type, int32_t scriptInstanceID, const char* attribute,
                              bool isPPtrCurve, animcore::GenericBinding& out) const;
    const Vuruz::Type* BindGeneric(const animcore::GenericBinding& binding, Transform& transform, BoundCurve& out);
    const Vuruz::Type* BindScriptOrCustom(const animcore::GenericBinding& binding, Transform& transform, BoundCurve& out);

    static float GetFloatValue(const BoundCurve& bound);
    // True when the stored value changed.
    static bool SetFloatValue(const BoundCurve& bound, float value);
    // The instance id behind the referenced object, 0 for none or a destroyed one.
    static int32_t GetPPtrValue(const BoundCurve& bound);
    // True when the stored reference changed.
    static bool SetPPtrValue(const BoundCurve& bound, int32_t instanceID);
    static void NotifyBoundObjectAnimated(Object& object);
    // The running (not inverted) CRC state of a child path; feed it to Crc32End for the hash.
    static uint32_t AppendPathComponent(uint32_t parentState, const char* name);
    static uint32_t AppendAttributeComponent(uint32_t parentState, const char* name);
    static uint32_t HashPath(const char* path);

    uint32_t GetIsActiveHash() const { return m_IsActiveHash; }
    // Managed classes may change or go: their tables are rebuilt on the next bind.
    void DropScriptTables();
    size_t GetScriptTableCount() const { return m_ScriptTables.size(); }

    // The behaviour on the game object whose managed class derives from the script's class.
    static MonoBehaviour* FindBehaviourByScript(GameObject& gameObject, int32_t scriptInstanceID);

    // Where an avatar's skeleton starts below `root`: the first transform of the pre-order walk with
    // the most skeleton nodes matched, or null when none matches. `nameHashes` (one per node) are read
    // only without a transform hierarchy, where direct children are matched by name.
    static Transform* FindAvatarRoot(const animcore::Skeleton& skeleton, const uint32_t* nameHashes, Transform& root,
                                     bool hasTransformHierarchy);

private:
    const Vuruz::Type* BindCustom(const animcore::GenericBinding& binding, GameObject& gameObject, BoundCurve& out);
    const AnimationPropertyTable* GetNativeTable(Object& component, const Vuruz::Type* type);
    const Vuruz::Type* BindScript(const animcore::GenericBinding& binding, GameObject& gameObject, BoundCurve& out);
    const AnimationPropertyTable* GetScriptTable(MonoBehaviour& behaviour, ScriptingObjectPtr instance);

    struct Registration
    {
        const Vuruz::Type* type;
        int32_t number;
    };
    std::vector<Registration> m_CustomRegistrations;
    std::vector<IAnimationBinding*> m_CustomBindings;
    std::vector<AnimationPropertyTable*> m_NativeTables;
    std::vector<AnimationPropertyTable*> m_ScriptTables;
    uint32_t m_IsActiveHash;
};

GenericAnimationBindingCache* GetGenericAnimationBindingCache();
void CreateGenericAnimationBindingCache();
void DestroyGenericAnimationBindingCache();
