// "Markups.brevan" (a project's and the data folder's), then the estimate
// with those rates. Input: the project's file, "\n--\n", the data folder's.
#include <filesystem>

#include "fuzz_support.h"
#include "model/pricing/markups.h"
#include "model/pricing/unit_price.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    // Clears the scratch folder so no file from the last input is left to be read.
    fuzz::resetScratch();
    std::string_view rest = fuzz::asText(data, size);
    const std::string dataPath = fuzz::scratch() + "Data/Brevan/";
    fuzz::writeFile(dataPath + "Projects/07-2503001/Markups.brevan", fuzz::nextPart(rest));
    // The data folder's file is written only when the input holds a second part.
    if (!rest.empty()) fuzz::writeFile(dataPath + "Markups.brevan", fuzz::nextPart(rest));
    pricing::Markups m;
    // Loading must succeed whatever bytes the files hold; a failed load stops the run.
    if (!pricing::loadMarkups(dataPath, brevan::projectFolderOf(dataPath, "07-2503001"), m)) std::abort();
    const std::vector<std::string> lines{"Board", "BD", "12.50", "32", "upo", "400", "upm", "5", "28.00", "", "", ""};
    // One fixed record is priced with the markups just loaded.
    const std::string eup = pricing::estimatedUnitPrice(pricing::recordsOf(lines), m);
    // The estimate must stay finite whatever rates the files give.
    if (eup.find("inf") != std::string::npos || eup.find("nan") != std::string::npos) std::abort();
    (void)pricing::loadMarkups(dataPath, brevan::projectFolderOf(dataPath, ""), m);
    return 0;
}
