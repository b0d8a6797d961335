#pragma once

// The messages the mouse dispatcher sends by name to the game objects under the pointer. Game scripts
// implement methods of these names; the dispatcher and the scripts both take them from here, so a
// rename cannot leave one side behind. None of them clashes with the UI event system's handler names,
// whose methods take an event argument that these messages do not carry.
namespace PointerMessages
{
// Button 0 went down over the object.
constexpr char kPressed[] = "OnPointerPressed";
// Button 0 came up after a press that started over the object, wherever the pointer is now.
constexpr char kReleased[] = "OnPointerReleased";
// Button 0 came up over the object on which the press started.
constexpr char kReleasedAsButton[] = "OnPointerReleasedAsButton";
// Every frame button 0 stays held after a press that started over the object.
constexpr char kDragged[] = "OnPointerDragged";
constexpr char kEntered[] = "OnPointerEntered";
// Every frame the pointer is over the object, the frame it enters included.
constexpr char kOver[] = "OnPointerOver";
constexpr char kExited[] = "OnPointerExited";
} // namespace PointerMessages
