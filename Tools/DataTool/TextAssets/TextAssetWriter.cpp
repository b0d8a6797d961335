/*
 * Makes a temporary TextAsset, gives it the name and text, hands it to the writer while it is
 * alive and destroys it whether or not the writer took it.
 */
#include "Tools/DataTool/TextAssets/TextAssetWriter.h"
#include "Runtime/Mono/TextAsset.h"
#include "Tools/DataTool/SerializedFileWriter.h"

bool AddTextAsset(SerializedFileWriter& writer, int64_t localID, const std::string& name, const std::string& text,
                  std::string* error)
{
    const Vuruz::Type* record = TextAsset::GetStaticType();
    Object* object = Produce(record, record, 0, kMemTempAlloc, kCreateObjectDefault);
    if (object == nullptr)
    {
        if (error != nullptr)
            *error = "no TextAsset could be made";
        return false;
    }
    TextAsset& asset = *static_cast<TextAsset*>(object);
    asset.SetName(name.c_str());
    // The length goes along, so zero bytes inside the text survive; the name, passed as a C
    // string, ends at its first one.
    asset.SetText(core::string(text.data(), text.size()));
    const bool added = writer.AddLiveObject(localID, asset, error);
    DeleteObject(object);
    return added;
}
