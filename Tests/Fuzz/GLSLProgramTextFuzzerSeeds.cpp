// Writes the seed corpus of GLSLProgramTextFuzzer into the folder given: combined stage sources with
// nested and unclosed conditionals, and struct-array uniform names. The first byte is the keyword length.
#include <string>
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
void Save(SeedCorpus& corpus, const char* name, const std::string& keyword, const std::string& text)
{
    corpus.Add(name, std::string(1, static_cast<char>(keyword.size())) + keyword + text);
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    Save(corpus, "stages", "VERTEX",
         "#version 300 es\n#ifdef VERTEX\nin vec4 p;\n#if SHADOWS\nout vec4 s;\n#endif\nvoid main(){}\n#endif\n"
         "#ifdef FRAGMENT\nout vec4 c;\n#endif\n#ifdef VERTEX_SHADOWS\nx\n#endif\n");
    Save(corpus, "unclosed", "FRAGMENT", "#ifdef FRAGMENT\n#ifdef A\n#endif\n");
    Save(corpus, "keyword-at-end", "VERTEX", "#ifdef VERTEX");
    Save(corpus, "struct-array", "", "lights[12].color");
    Save(corpus, "nested-arrays", "", "a[0].b[1].c");
    Save(corpus, "bad-index", "", "lights[x].color");
    Save(corpus, "array-suffix", "", "boneArray.weight");
    Save(corpus, "first-element", "", "m[0]");
    return true;
}
