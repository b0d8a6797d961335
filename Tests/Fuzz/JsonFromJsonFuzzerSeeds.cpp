// Writes the seed corpus of JsonFromJsonFuzzer into the folder given: the game's two table samples,
// an empty object for every class and texts with every kind of member value.
#include <fstream>
#include <sstream>
#include <string>
#include "Tests/Fixtures/BuildPaths/BuildPaths.h"
#include "Tests/Fuzz/JsonFromJsonFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
// Reads the whole fixture in binary mode, so line ends stay as stored. A file that cannot be
// opened gives an empty string rather than an error, which is why WriteSeeds tests both results
// before adding a seed.
std::string Sample(const char* name)
{
    std::ifstream file(std::string(kBuildFixturesDir) + "/json/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    if (!StartJsonFromJsonFuzzRuntime())
        return false;
    const std::string pictures = Sample("AllPictureData.json");
    const std::string translations = Sample("AllTranslation.json");
    if (pictures.empty() || translations.empty())
        return false;
    // The leading byte is the class index that the fuzzer takes from data[0]. The
    // count-and-character constructor matters for 0: a plain "\0" literal would convert to an
    // empty string and add no byte.
    corpus.Add("pictures", std::string(1, '\0') + pictures);
    corpus.Add("translations", std::string(1, '\1') + translations);
    // Index 3 gives the bytes 3, '{' and '}', which the fuzzer reads as class 3 with the text {}.
    for (uint8_t index = 0; index < kJsonFromJsonFuzzClassCount; ++index)
        corpus.Add("empty" + std::to_string(index), std::string(1, static_cast<char>(index)) + "{}");
    // NaN and -Infinity stand bare, which standard JSON does not allow; textArray mixes a string,
    // a null and a number.
    corpus.Add("rows", std::string(1, '\2') +
                           "{\"i32\":-7,\"boolean\":true,\"f32\":NaN,\"f64\":-Infinity,\"vector3\":{\"x\":1,\"y\":2},"
                           "\"rect\":{\"serializedVersion\":\"2\",\"width\":3},\"u64\":\"0100000000000000\","
                           "\"layerMask\":{\"m_Bits\":32},\"i32Array\":[1,2,3],\"text\":\"a\\u00e9\","
                           "\"textArray\":[\"x\",null,5]}");
    // Null stands once for a whole array and once for an element; packed holds six data values
    // against a count of 2.
    corpus.Add("collections", std::string(1, '\3') +
                                  "{\"ints\":[1,2],\"numbers\":null,\"inners\":[{\"x\":1},null],"
                                  "\"packed\":{\"data\":[1,2,3,4,5,6],\"count\":2},\"objects\":[{\"m_FileID\":0}]}");
    corpus.Add("example", std::string(1, '\4') + "{\"a\":1,\"b\":{\"x\":2},\"list\":[{\"x\":3}],\"texture\":null}");
    corpus.Add("wrapped", std::string(1, '\5') +
                              "{\"curve\":{\"m_Curve\":[{\"time\":0,\"value\":1}]},\"gradient\":{\"m_Mode\":1},"
                              "\"offset\":{\"m_Left\":2},\"offsetArray\":[null,{}]}");
    // Three objects deep, the innermost ending the chain by leaving out next.
    corpus.Add("chain", std::string(1, '\6') + "{\"first\":{\"v\":1,\"next\":{\"v\":2,\"next\":{\"v\":3}}}}");
    return corpus.IsWhole();
}
