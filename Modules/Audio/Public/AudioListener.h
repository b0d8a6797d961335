#pragma once
#include "Modules/Audio/Public/AudioBehaviour.h"
#include "Modules/Audio/Public/AudioExtensionProperties.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

// Where sound is heard: each frame it gives the kit's 3D listener its position, velocity and
// orientation. Of all enabled listeners the one enabled last is the active one that sources
// measure their distance to. Main thread only.
class AudioListener : public AudioBehaviour
{
public:
    AudioListener(MemLabelId label, ObjectCreationMode mode);
    ~AudioListener() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    void ResetFields() override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void UpdateListener();
    // Filters on the listener's game object: none of the kinds exist yet, so there is nothing to move.
    void ApplyListenerFilters();
    void ReleaseListenerFilters();

    const Vector3f& GetPosition() const { return m_LastPosition; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    const Matrix4x4f& GetWorldToLocal() const { return m_WorldToLocal; }
    ListNode<AudioListener>& GetNode() { return m_Node; }
    AudioExtensionProperties& GetExtensionProperties() { return m_ExtensionProperties; }
    void SetVelocityUpdateMode(int32_t mode) { m_VelocityUpdateMode = mode; }
    int32_t GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

private:
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    Vector3f m_Velocity{0.0f, 0.0f, 0.0f};
    int32_t m_VelocityUpdateMode = 0;
    Matrix4x4f m_WorldToLocal;
    ListNode<AudioListener> m_Node;
    AudioExtensionProperties m_ExtensionProperties;
};
