// The pricing window's start-up over any catalogue lists: "Descriptions.brevan",
// "Materials.brevan" and "oUnits.brevan". Input: the three files, "\n--\n"
// between them. A list written back reads the same.
#include "fuzz_program.h"
#include "windows/pricing/pricing_window.h"
#include "model/pricing/catalogue_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    fuzz::Program& program = fuzz::startedProgram();
    fuzz::resetScratch();
    std::string_view rest = fuzz::asText(data, size);
    const std::string dataPath = fuzz::scratch() + "Data/Brevan/";
    for (const char* name : {"Descriptions.brevan", "Materials.brevan", "oUnits.brevan"})
        fuzz::writeFile(dataPath + name, fuzz::nextPart(rest));
    // The pricing window's start-up reads the lists again.
    program.runtime->input([] { forms::form<Pricing>().Init(); });
    const std::vector<std::string> names = pricing::catalogue().lists().descriptions;
    // A line break inside an entry cannot come back as one entry.
    for (const std::string& n : names)
        if (n.find_first_of("\r\n") != std::string::npos) return 0;
    if (pricing::writeList(dataPath + "Copy.brevan", names) != files::kOk) std::abort();
    if (pricing::readList(dataPath + "Copy.brevan") != names) std::abort();
    return 0;
}
