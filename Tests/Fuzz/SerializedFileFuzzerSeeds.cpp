// Writes the seed corpus of SerializedFileFuzzer into the folder given: files of the fuzz class in
// format versions from 5 to 17, both byte orders and without type trees, as whole files behind an
// odd first byte, and their metadata blocks alone behind the version and byte-order bytes.
#include <string>
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tests/Fuzz/SerializedFileFuzzObject.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// Two objects of the fuzz class, a script reference and an external file.
bool Fill(SerializedFileWriter& writer)
{
    SerializedFileFuzzObject* objects[2];
    for (SerializedFileFuzzObject*& object : objects)
        object = static_cast<SerializedFileFuzzObject*>(
            NativeObjectFactory<SerializedFileFuzzObject>(kMemBaseObject, kCreateObjectFromNonMainThread));
    objects[0]->m_Int = -7;
    objects[0]->m_Short = 300;
    objects[0]->m_Float = 0.25f;
    objects[0]->m_Name = "first";
    for (int32_t value : {1, -2, 3})
        objects[0]->m_Values.push_back(value);
    objects[1]->m_Name = "second object with a longer name";
    bool ok = true;
    for (int64_t id = 0; id < 2; ++id)
        ok &= writer.AddObject(id + 1, SerializedFileFuzzObject::kClassID, MakeObjectBody(*objects[id]));
    for (SerializedFileFuzzObject* object : objects)
        DeleteObjectMemoryOnly(object);
    writer.scriptReferences.push_back({1, 11500000});
    ExternalEntry external;
    external.guid.words[0] = 0x12345678u;
    external.type = 3;
    external.path = "library/vuruz default resources";
    writer.externals.push_back(external);
    return ok;
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    SerializedFileFuzzObject::Register();
    struct Form
    {
        int32_t version;
        bool bigEndian;
        bool typeTrees;
    };
    // Format 3 cannot store the alignment padding the class has.
    const Form forms[] = {{17, false, true}, {17, true, true},  {17, false, false}, {16, false, true},
                          {15, true, true},  {14, false, true}, {13, false, false}, {11, false, true},
                          {10, false, true}, {9, true, true},   {8, false, true},   {5, false, true}};
    for (const Form& form : forms)
    {
        SerializedFileWriter writer(form.version, form.bigEndian, form.typeTrees);
        if (!Fill(writer))
            return false;
        const std::string name =
            "v" + std::to_string(form.version) + (form.bigEndian ? "-big" : "") + (form.typeTrees ? "" : "-no-trees");
        corpus.Add(name + "-file", {0x01}, writer.Write());
        const uint8_t version = static_cast<uint8_t>(form.version - 2);
        corpus.Add(name + "-metadata", {0x00, version, static_cast<uint8_t>(form.bigEndian ? 1 : 0)},
                   writer.WriteMetadata());
    }
    // The high bit of the first byte opens it as the built-in resource file.
    SerializedFileWriter writer;
    if (!Fill(writer))
        return false;
    corpus.Add("v17-file-option", {0x81}, writer.Write());
    return true;
}
