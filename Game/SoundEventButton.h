#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// SoundEventButton: interface callbacks that play or stop one audio ID through the sound kit and raise
// an event each; an empty ID only raises the event.
struct SoundEventButton
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* audioId;
    float fadeOut; // seconds; 0 stops without a fade
    VuruzEngine_Events_VuruzEvent* onPlay;
    VuruzEngine_Events_VuruzEvent* onStop;
};
VO2ROD_DECLARE_CLASS(SoundEventButton);

void SoundEventButton_ctor(SoundEventButton* self);
void SoundEventButton_Play(SoundEventButton* self);
void SoundEventButton_Stop(SoundEventButton* self);
