/*
 * Feeds the kit's 3D listener from the game object's transform. Enabling records the starting
 * position, joins the manager's list and pushes once; after that the manager calls both Update and
 * FixedUpdate, and the velocity mode decides which of them pushes. Each push measures velocity
 * from the position the previous one saved.
 */
#include "Modules/Audio/Public/AudioListener.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Transform/Transform.h"

namespace
{
const bool s_AudioListenerHooksSet = SetNativeClassHooks(
    TypeRecords::AudioListener, NativeClassHooks{&NativeObjectFactory<AudioListener>,
                                                 static_cast<int32_t>(sizeof(AudioListener)), nullptr, nullptr, nullptr});

Vector3f UnitOrZero(const Vector3f& v)
{
    // A vector this short has no usable direction, and dividing by its length could give huge or
    // undefined values.
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace

AudioListener::AudioListener(MemLabelId label, ObjectCreationMode mode) : AudioBehaviour(label, mode), m_Node(this)
{
    (void)s_AudioListenerHooksSet;
    m_WorldToLocal.SetIdentity();
}

AudioListener::~AudioListener() = default;

void AudioListener::ResetFields()
{
    AudioBehaviour::ResetFields();
    m_ExtensionProperties.Reset();
}

const Vuruz::Type* AudioListener::GetType() const
{
    return &TypeRecords::AudioListener;
}

const Vuruz::Type* AudioListener::GetStaticType()
{
    return &TypeRecords::AudioListener;
}

template <class TransferFunction> void AudioListener::TransferFields(TransferFunction& transfer)
{
    AudioBehaviour::TransferFields(transfer);
}
IMPLEMENT_OBJECT_TRANSFER(AudioListener)

void AudioListener::AddToManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->QueryComponent<Transform>() : nullptr;
    // Setting the last position first makes the push below report zero velocity instead of a jump
    // from wherever the listener was before.
    m_LastPosition = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    // Joining the list has to precede the push, because SetListenerAttributes copies the matrix of
    // the active listener, which is now this one.
    manager->AddListener(*this);
    ApplyListenerFilters();
    UpdateListener();
}

void AudioListener::RemoveFromManager()
{
    m_Node.RemoveFromList();
}

void AudioListener::Update()
{
    // The choice is stored, so the mode reads back as dynamic after the first tick.
    if (m_VelocityUpdateMode == kVelocityUpdateAuto)
        m_VelocityUpdateMode = kVelocityUpdateDynamic;  // no 3D bodies yet
    if (m_VelocityUpdateMode == kVelocityUpdateDynamic)
        UpdateListener();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == kVelocityUpdateAuto)
        m_VelocityUpdateMode = kVelocityUpdateDynamic;
    if (m_VelocityUpdateMode == kVelocityUpdateFixed)
        UpdateListener();
}

void AudioListener::UpdateListener()
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    m_WorldToLocal = transform->GetWorldToLocalMatrix();
    TimeManager* time = GetTimeManagerPtr();
    // Moving from x = 2 to x = 5 with an inverse delta time of 50 gives 150 units per second. A
    // second push in the same step would measure zero.
    m_Velocity = time != nullptr ? (position - m_LastPosition) * time->GetInvDeltaTime() : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f up = UnitOrZero(transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    const Vector3f forward = UnitOrZero(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetListenerAttributes(position, m_Velocity, forward, up);
    // Saved last, because the velocity above needs the old value.
    m_LastPosition = position;
}

void AudioListener::ApplyListenerFilters()
{
}

void AudioListener::ReleaseListenerFilters()
{
}
