/*
 * Edits and queries the mixing graph and holds each unit's parameters. An edge is one
 * DSPConnection listed both in its input's m_Outputs and in its output's m_Inputs, so a change has
 * to keep both lists in step. Connect and Disconnect make and free edges, while the chaining
 * calls, release and remove build on them or move edges over whole. Graph edits from outside take
 * the system's lock, which the mixer holds while it pulls, so a pull does not see a half-changed
 * graph.
 */
#include "Platform/AudioKit/DSP.h"

#include "Platform/AudioKit/AudioKitCall.h"
#include "Platform/AudioKit/BuiltinEffects.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace FMOD
{
FMOD_RESULT DSPConnection::setMix(float volume)
{
    // The link has no system pointer of its own; the lock is reached through m_Output, which
    // Connect fills in before it hands the link out.
    return AudioKitSetFiniteField("DSPConnection::setMix", m_Output->m_System->m_Lock, m_Mix, volume, volume);
}

FMOD_RESULT DSPConnection::getMix(float* volume)
{
    AUDIOKIT_ENTER("DSPConnection::getMix");
    if (volume == nullptr)
        return kAudioErrInvalidParam;
    *volume = m_Mix;
    return kAudioOk;
}

FMOD_RESULT DSPConnection::getInput(DSP** input)
{
    if (input == nullptr)
        return kAudioErrInvalidParam;
    *input = m_Input;
    return kAudioOk;
}

FMOD_RESULT DSPConnection::getOutput(DSP** output)
{
    if (output == nullptr)
        return kAudioErrInvalidParam;
    *output = m_Output;
    return kAudioOk;
}

DSP::DSP(System* system, Kind kind, const char* name)
    : m_System(system), m_Kind(kind)
{
    // Copies at most one byte less than the field holds; the description starts zeroed, so a long
    // name is cut and still ends in a zero.
    std::strncpy(m_Description.name, name, sizeof(m_Description.name) - 1);
}

DSP::~DSP()
{
    // The neighbours hold pointers to the shared links, so the links have to go before this unit
    // does.
    Unlink();
    AudioKitEffect::Destroy(m_Effect);
}

// Does not look for an existing link: connecting the same pair twice gives two links, and the
// input is then summed twice.
void DSP::Connect(DSP* input, DSPConnection** connection)
{
    DSPConnection* link = AudioKitMemory::New<DSPConnection>(kMemoryPersistent);
    link->m_Input = input;
    link->m_Output = this;
    m_Inputs.push_back(link);
    input->m_Outputs.push_back(link);
    if (connection != nullptr)
        *connection = link;
}

// Cuts the first link from that input and stops, so a double connection keeps its second link.
// Does nothing when the two are not connected.
void DSP::Disconnect(DSP* input)
{
    for (size_t i = 0; i < m_Inputs.size(); ++i)
    {
        DSPConnection* link = m_Inputs[i];
        if (link->m_Input != input)
            continue;
        // The link must leave both lists before it is freed; either list would otherwise keep a
        // dangling pointer.
        AudioKitVector<DSPConnection*>& outputs = input->m_Outputs;
        outputs.erase(std::remove(outputs.begin(), outputs.end(), link), outputs.end());
        m_Inputs.erase(m_Inputs.begin() + long(i));
        AudioKitMemory::Delete(link, kMemoryPersistent);
        return;
    }
}

// Puts the unit between this one and everything that fed it: units added later run later.
void DSP::InsertBelow(DSP* unit)
{
    AudioKitVector<DSPConnection*> inputs;
    // The link objects move over whole, so mix levels survive and the inputs' own m_Outputs lists
    // stay right. This unit is left without inputs until the caller connects the new one.
    inputs.swap(m_Inputs);
    for (DSPConnection* link : inputs)
    {
        link->m_Output = unit;
        unit->m_Inputs.push_back(link);
    }
}

void DSP::ChainBelow(DSP* unit, DSPConnection** connection)
{
    // The order matters. Were the unit connected first, InsertBelow would move that new link too
    // and make the unit feed itself. Starting from head <- mix, adding A gives head <- A <- mix,
    // and adding B then gives head <- B <- A <- mix.
    unit->Unlink();
    InsertBelow(unit);
    Connect(unit, connection);
}

void DSP::Unlink()
{
    // Each call removes exactly one link, so both loops end even when a neighbour is connected
    // more than once.
    while (!m_Inputs.empty())
        Disconnect(m_Inputs.back()->m_Input);
    while (!m_Outputs.empty())
        m_Outputs.back()->m_Output->Disconnect(this);
}

FMOD_RESULT DSP::release()
{
    AUDIOKIT_ENTER("DSP::release");
    System::Lock lock(m_System->m_Lock);
    if (!IsCreated())
        return kAudioErrInvalidParam;
    // Voices that play this unit as their generator are ended first, since they would go on
    // pointing at freed memory.
    for (Channel* channel : m_System->m_Channels)
        if (channel->m_InUse && !channel->m_Ended && channel->m_Generator == this)
            m_System->EndChannel(channel);
    if (m_Kind == kKindCustom && m_Description.release != nullptr)
        m_Description.release(this);
    // A unit in a chain goes out of it: what fed it feeds the unit above instead of falling silent.
    if (m_Outputs.size() == 1)
    {
        DSP* above = m_Outputs[0]->m_Output;
        // Frees the link to the unit above; the input links then move up with their mix levels
        // unchanged. With no output, or with several, the destructor cuts everything instead.
        above->Disconnect(this);
        for (DSPConnection* link : m_Inputs)
        {
            link->m_Output = above;
            above->m_Inputs.push_back(link);
        }
        // The links belong to the unit above now. Left in this list, they would be freed by the
        // destructor's Unlink.
        m_Inputs.clear();
    }
    // Deletes this unit, so no member may be touched afterwards. The local lock stays valid
    // because its mutex belongs to the system.
    m_System->DestroyDSP(this);
    return kAudioOk;
}

FMOD_RESULT DSP::getSystemObject(System** system)
{
    if (system == nullptr)
        return kAudioErrInvalidParam;
    *system = m_System;
    return kAudioOk;
}

FMOD_RESULT DSP::setUserData(void* userData)
{
    return AudioKitSetField("DSP::setUserData", m_System->m_Lock, m_UserData, userData);
}

FMOD_RESULT DSP::getUserData(void** userData)
{
    // Called from read callbacks on the mixer thread, which already holds the lock.
    if (userData == nullptr)
        return kAudioErrInvalidParam;
    // This relies on a mutex that its holder can take again.
    System::Lock lock(m_System->m_Lock);
    *userData = m_UserData;
    return kAudioOk;
}

FMOD_RESULT DSP::setBypass(bool bypass)
{
    return AudioKitSetField("DSP::setBypass", m_System->m_Lock, m_Bypass, bypass);
}

FMOD_RESULT DSP::getBypass(bool* bypass)
{
    return AudioKitGetField("DSP::getBypass", m_System->m_Lock, m_Bypass, bypass);
}

FMOD_RESULT DSP::setActive(bool active)
{
    // An inactive unit still pulls what feeds it but hands out silence, whereas a bypassed one
    // lets its input through.
    return AudioKitSetField("DSP::setActive", m_System->m_Lock, m_Active, active);
}

FMOD_RESULT DSP::getActive(bool* active)
{
    return AudioKitGetField("DSP::getActive", m_System->m_Lock, m_Active, active);
}

FMOD_RESULT DSP::reset()
{
    AUDIOKIT_ENTER("DSP::reset");
    System::Lock lock(m_System->m_Lock);
    if (m_Effect != nullptr)
        m_Effect->Reset();
    return m_Kind == kKindCustom && m_Description.reset != nullptr ? m_Description.reset(this) : kAudioOk;
}

FMOD_RESULT DSP::setParameter(int index, float value)
{
    AUDIOKIT_ENTER("DSP::setParameter");
    System::Lock lock(m_System->m_Lock);
    if (index < 0 || size_t(index) >= m_Parameters.size())
        return kAudioErrInvalidParam;
    // Checked before clamping, because comparisons with NaN are false and min and max would not
    // bound it.
    if (!std::isfinite(value))
        return kAudioErrInvalidFloat;
    if (m_Description.parameters != nullptr)
    {
        const AudioKitDSPParameterDesc& desc = m_Description.parameters[index];
        // With a range of 0 to 1, a request for 1.5 is stored as 1. A custom unit without a
        // parameter table is not clamped.
        value = std::min(std::max(value, desc.min), desc.max);
    }
    // Stored before the custom callback runs, so the value stays even when the callback returns an
    // error.
    m_Parameters[size_t(index)] = value;
    if (m_Effect != nullptr)
        m_Effect->SetParameter(index, value);
    if (m_Kind == kKindCustom && m_Description.setParameter != nullptr)
        return m_Description.setParameter(this, index, value);
    return kAudioOk;
}

FMOD_RESULT DSP::getParameter(int index, float* value, char* valueText, int valueTextLength)
{
    AUDIOKIT_ENTER("DSP::getParameter");
    System::Lock lock(m_System->m_Lock);
    if (index < 0 || size_t(index) >= m_Parameters.size())
        return kAudioErrInvalidParam;
    float current = m_Parameters[size_t(index)];
    char text[32] = {};
    if (m_Kind == kKindCustom && m_Description.getParameter != nullptr)
    {
        // The callback may replace the number and write its own text, which has to fit the 32
        // bytes with its final zero. If it fails, the caller's outputs stay untouched.
        FMOD_RESULT result = m_Description.getParameter(this, index, &current, text);
        if (result != kAudioOk)
            return result;
    }
    if (value != nullptr)
        *value = current;
    if (valueText != nullptr && valueTextLength > 0)
    {
        // No text from the callback: the number is printed with two decimals, so 0.5 reads "0.50".
        if (text[0] == 0)
            std::snprintf(text, sizeof(text), "%.2f", double(current));
        AudioKitCopyText(valueText, valueTextLength, text);
    }
    return kAudioOk;
}

FMOD_RESULT DSP::getNumParameters(int* count)
{
    if (count == nullptr)
        return kAudioErrInvalidParam;
    System::Lock lock(m_System->m_Lock);
    *count = int(m_Parameters.size());
    return kAudioOk;
}

FMOD_RESULT DSP::getInfo(char* name, unsigned* version, int* channels, int* configWidth, int* configHeight)
{
    AUDIOKIT_ENTER("DSP::getInfo");
    System::Lock lock(m_System->m_Lock);
    if (name != nullptr)
    {
        // Copies the whole fixed-size field, so the caller's buffer must be at least that large.
        // The last byte is forced to zero because a custom description is taken over as the
        // creator filled it.
        std::memcpy(name, m_Description.name, sizeof(m_Description.name));
        name[sizeof(m_Description.name) - 1] = 0;
    }
    if (version) *version = m_Description.version;
    if (channels) *channels = m_Description.channels;
    if (configWidth) *configWidth = 0;
    if (configHeight) *configHeight = 0;
    return kAudioOk;
}

FMOD_RESULT DSP::getType(int* type)
{
    if (type == nullptr)
        return kAudioErrInvalidParam;
    *type = m_Type;
    return kAudioOk;
}

FMOD_RESULT DSP::addInput(DSP* input, DSPConnection** connection)
{
    AUDIOKIT_ENTER("DSP::addInput");
    if (input == nullptr || input == this)
        return kAudioErrInvalidParam;
    System::Lock lock(m_System->m_Lock);
    Connect(input, connection);
    return kAudioOk;
}

FMOD_RESULT DSP::disconnectFrom(DSP* other)
{
    AUDIOKIT_ENTER("DSP::disconnectFrom");
    System::Lock lock(m_System->m_Lock);
    if (other == nullptr)
    {
        Unlink();
        return kAudioOk;
    }
    // Tries both directions, one link each; a pair that is not connected still returns success.
    Disconnect(other);
    other->Disconnect(this);
    return kAudioOk;
}

FMOD_RESULT DSP::disconnectAll(bool inputs, bool outputs)
{
    AUDIOKIT_ENTER("DSP::disconnectAll");
    System::Lock lock(m_System->m_Lock);
    if (inputs)
        while (!m_Inputs.empty())
            Disconnect(m_Inputs.back()->m_Input);
    if (outputs)
        while (!m_Outputs.empty())
            m_Outputs.back()->m_Output->Disconnect(this);
    return kAudioOk;
}

FMOD_RESULT DSP::remove()
{
    AUDIOKIT_ENTER("DSP::remove");
    System::Lock lock(m_System->m_Lock);
    // What fed the unit feeds its outputs directly again.
    for (DSPConnection* out : m_Outputs)
        for (DSPConnection* in : m_Inputs)
            out->m_Output->Connect(in->m_Input, nullptr);
    // Comes after the loops, which read both lists. Two inputs and two outputs make four new
    // links, each starting at full mix.
    Unlink();
    return kAudioOk;
}

FMOD_RESULT DSP::getNumInputs(int* count)
{
    return AudioKitGetCount("DSP::getNumInputs", m_System->m_Lock, m_Inputs, count);
}

FMOD_RESULT DSP::getNumOutputs(int* count)
{
    return AudioKitGetCount("DSP::getNumOutputs", m_System->m_Lock, m_Outputs, count);
}

// The index follows the order of connection. A returned connection is valid until that link is
// cut.
FMOD_RESULT DSP::getInput(int index, DSP** input, DSPConnection** connection)
{
    AUDIOKIT_ENTER("DSP::getInput");
    System::Lock lock(m_System->m_Lock);
    if (index < 0 || size_t(index) >= m_Inputs.size())
        return kAudioErrInvalidParam;
    if (input) *input = m_Inputs[size_t(index)]->m_Input;
    if (connection) *connection = m_Inputs[size_t(index)];
    return kAudioOk;
}

FMOD_RESULT DSP::getOutput(int index, DSP** output, DSPConnection** connection)
{
    AUDIOKIT_ENTER("DSP::getOutput");
    System::Lock lock(m_System->m_Lock);
    if (index < 0 || size_t(index) >= m_Outputs.size())
        return kAudioErrInvalidParam;
    if (output) *output = m_Outputs[size_t(index)]->m_Output;
    if (connection) *connection = m_Outputs[size_t(index)];
    return kAudioOk;
}
}
