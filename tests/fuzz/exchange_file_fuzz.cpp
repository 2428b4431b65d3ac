// A file chosen for import (an exchange file, or a catalogue's system file),
// and its print-out.
#include "fuzz_support.h"
#include "model/pricing/exchange_file.h"
#include "model/pricing/material_file.h"
#include "model/pricing/unit_price.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    const std::string path = fuzz::scratch() + "Import.sys";
    fuzz::writeFile(path, fuzz::asText(data, size));
    std::optional<pricing::SystemData> read = pricing::readExchangeFile(path);
    if (!read) std::abort();
    const std::vector<std::string> lines = pricing::printedSystem(*read);
    if (lines.size() < 6) std::abort();
    (void)pricing::estimatedUnitPrice(read->records, pricing::Markups{});
    // The same bytes as a material file, written again and read back: the
    // same nine lines, a flag that names neither mode too.
    std::optional<pricing::MaterialRecord> material = pricing::readMaterialFile(path);
    if (!material || material->lines > pricing::kMaterialFileLines) std::abort();
    const std::string again = fuzz::scratch() + "Again.mat";
    if (pricing::writeMaterialFile(again, *material) != files::kOk) std::abort();
    std::optional<pricing::MaterialRecord> back = pricing::readMaterialFile(again);
    CHECK(back && pricing::materialFileLines(*back) == pricing::materialFileLines(*material));
    return 0;
}
