/*
 * Declares an exception that embeds System.Exception as its base and adds no fields of its own.
 */
#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.PlayerPrefsException: a preference the store refused.
struct VuruzEngine_PlayerPrefsException
{
    System_Exception base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_PlayerPrefsException);

void PlayerPrefsException_ctor(VuruzEngine_PlayerPrefsException* self, ScriptingString* message);
