#pragma once

// Installs the shader data's answers to the device layer's property look-ups (names, sheets, built-in
// values); done by the property name table's start-up hook, undone by its clean-up.
void RegisterShaderPropertyLookup();
void UnregisterShaderPropertyLookup();
