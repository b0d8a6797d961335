#pragma once

struct VuruzEngine_Canvas;
struct VuruzEngine_GameObject;
struct VuruzEngine_UI_Button;

// The clear object a shown list puts over the whole root canvas, one sorting step below the list's
// canvas, so that a click anywhere else reaches its button; the caller hooks the button to its hide.
VuruzEngine_GameObject* DropdownBlocker_New(VuruzEngine_Canvas* rootCanvas, VuruzEngine_Canvas* listCanvas,
                                            VuruzEngine_UI_Button** button);
