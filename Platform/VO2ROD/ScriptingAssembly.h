#pragma once

struct ScriptingImage;

// An opened assembly; the runtime opens each image's assembly once and hands out the same record.
struct ScriptingAssembly
{
    ScriptingImage* image;
};
