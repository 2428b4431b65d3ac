// The pricing window's start-up over any catalogue lists: "Descriptions.brevan",
// "Materials.brevan" and "oUnits.brevan". Input: the three files, "\n--\n"
// between them. A list written back reads the same (in memory: the window's
// start-up is what reads the files).
#include "fuzz_program.h"
#include "windows/pricing/pricing_window.h"
#include "model/pricing/catalogue.h"
#include "model/pricing/catalogue_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    fuzz::Program& program = fuzz::startedProgram();
    std::string_view rest = fuzz::asText(data, size);
    const std::string dataPath = fuzz::scratch() + "Data/Brevan/";
    // The data folder's other files are made once, with markups (a file that
    // is not there is looked for in every spelling at each start-up); each
    // input's lists replace the last input's.
    static const bool made = [&dataPath] {
        fuzz::writeFile(dataPath + "Markups.brevan", fuzz::kMarkups);
        return true;
    }();
    (void)made;
    for (const char* name : {"Descriptions.brevan", "Materials.brevan", "oUnits.brevan"})
        fuzz::writeFile(dataPath + name, fuzz::nextPart(rest));
    // The pricing window's start-up reads the lists again.
    program.runtime->input([] { forms::form<Pricing>().Init(); });
    const std::vector<std::string> names = pricing::catalogue().lists().descriptions;
    // A line break inside an entry cannot come back as one entry.
    for (const std::string& n : names)
        if (n.find_first_of("\r\n") != std::string::npos) return 0;
    // Written back (a list's save writes each entry and CR LF), it reads the
    // same through the lists' reading of bytes.
    if (pricing::parseList(fuzz::fileText(names)) != names) std::abort();
    // The lists go with the input that read them: an input that ends holding
    // more blocks than it found is run a second time by libFuzzer, looking
    // for a leak (a longer list than the last input's would be each time).
    program.runtime->input([] {
        Pricing& window = forms::form<Pricing>();
        pricing::catalogue().lists() = {};
        for (forms::ListBox* box : {&window.DescriptionsList, &window.MaterialsList, &window.oUnitsList}) box->clear();
    });
    return 0;
}
