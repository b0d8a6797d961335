#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_UI_Graphic;

// QuitButton: press twice to quit. The first press shows the hint and fades it out after a pause;
// a second press while the hint is up quits, a press after it has faded arms again.
struct Game_QuitButton
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_UI_Graphic* hint;
    VuruzEngine_UI_Graphic* hintText;
    float fadeDelay;
    float fadeTime;
    bool armed;
    VuruzEngine_Color hintColor;
    VuruzEngine_Color hintTextColor;
};
struct Game_QuitButton_StaticFields
{
    Game_QuitButton* s_Instance;
};
VO2ROD_DECLARE_CLASS(Game_QuitButton);

void QuitButton_Awake(Game_QuitButton* self);
void QuitButton_Start(Game_QuitButton* self);
void QuitButton_Press(Game_QuitButton* self);
void QuitButton_Disarm(Game_QuitButton* self);
