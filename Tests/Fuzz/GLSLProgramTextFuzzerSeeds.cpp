// Writes the seed corpus of GLSLProgramTextFuzzer into the folder given: combined stage sources with
// nested and unclosed conditionals, and struct-array uniform names. The first byte is the keyword length.
#include <sys/stat.h>
#include <fstream>
#include <string>

namespace
{
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

void Save(const std::string& folder, const char* name, const std::string& keyword, const std::string& text)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.put(static_cast<char>(keyword.size()));
    out << keyword << text;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    const std::string folder = argv[1];
    MakeFolders(folder);
    Save(folder, "stages", "VERTEX",
         "#version 300 es\n#ifdef VERTEX\nin vec4 p;\n#if SHADOWS\nout vec4 s;\n#endif\nvoid main(){}\n#endif\n"
         "#ifdef FRAGMENT\nout vec4 c;\n#endif\n#ifdef VERTEX_SHADOWS\nx\n#endif\n");
    Save(folder, "unclosed", "FRAGMENT", "#ifdef FRAGMENT\n#ifdef A\n#endif\n");
    Save(folder, "keyword-at-end", "VERTEX", "#ifdef VERTEX");
    Save(folder, "struct-array", "", "lights[12].color");
    Save(folder, "nested-arrays", "", "a[0].b[1].c");
    Save(folder, "bad-index", "", "lights[x].color");
    Save(folder, "array-suffix", "", "boneArray.weight");
    Save(folder, "first-element", "", "m[0]");
    return 0;
}
