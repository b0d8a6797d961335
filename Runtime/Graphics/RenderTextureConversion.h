#pragma once

struct TextureConversionRequest;

// Graphics.ConvertTexture's drawing half: the checked element is drawn into a pooled render texture of
// the destination's format, which is then copied level by level into the destination element. False
// when no temporary could be had or the temporary could not be created.
bool ConvertTextureThroughRenderTarget(const TextureConversionRequest& request);

// Installs it as the texture classes' conversion hook (the player does at start-up); the remove only
// clears the hook while it is still this one.
void InstallRenderTextureConversion();
void RemoveRenderTextureConversion();
