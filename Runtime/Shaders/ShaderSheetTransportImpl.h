#pragma once

// Lets property sheets travel through the render thread's command stream as flattened bytes.
void RegisterShaderSheetTransport();
void UnregisterShaderSheetTransport();
