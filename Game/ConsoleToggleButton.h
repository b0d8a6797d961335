#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// ConsoleToggleButton: the settings button that opens the log console's main window. The console
// stand-in is a plain service, so there is no console component to find on the object yet.
struct ConsoleToggleButton
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Events_VuruzEvent* onToggled;
};
struct ConsoleToggleButton_StaticFields
{
    ConsoleToggleButton* s_Instance;
};
VO2ROD_DECLARE_CLASS(ConsoleToggleButton);

void ConsoleToggleButton_ctor(ConsoleToggleButton* self);
void ConsoleToggleButton_Awake(ConsoleToggleButton* self);
void ConsoleToggleButton_Click(ConsoleToggleButton* self);
ConsoleToggleButton* ConsoleToggleButton_get_Instance();
