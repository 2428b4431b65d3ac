// A system file as the pricing window and the takeoff windows read it, then
// written back and read again: the second read gives what the first did,
// and writing that again gives the same bytes.
#include <fstream>
#include <iterator>

#include "fuzz_support.h"
#include "model/pricing/system_file.h"
#include "model/pricing/unit_price.h"

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    const std::string path = fuzz::scratch() + "Fuzz.sys";
    fuzz::writeFile(path, fuzz::asText(data, size));
    std::optional<pricing::SystemData> first = pricing::readSystemFile(path);
    if (!first) std::abort();
    for (std::size_t k = 0; k <= first->recordCount(); ++k) (void)first->record(k);
    // Only the last record may be short, and the records give back the lines they were made of.
    for (std::size_t k = 0; k + 1 < first->recordCount(); ++k) CHECK(first->records[k].lines == pricing::kRecordLines);
    const std::vector<std::string> lines = pricing::linesOf(first->records);
    CHECK(pricing::recordsOf(lines) == first->records);
    const std::string eup = pricing::estimatedUnitPrice(first->records, pricing::Markups{});
    if (eup.find("inf") != std::string::npos || eup.find("nan") != std::string::npos) std::abort();
    // A name, unit, price or colour holding a line break cannot come back whole.
    for (const std::string* head : {&first->name, &first->units, &first->unitPrice, &first->lineColor})
        if (head->find_first_of("\r\n") != std::string::npos) return 0;
    pricing::SystemData copy = *first;
    if (pricing::writeSystemFile(path, copy) != files::kOk) std::abort();
    const std::string written = bytesOf(path);
    std::optional<pricing::SystemData> second = pricing::readSystemFile(path);
    if (!second || second->name != copy.name || second->unitPrice != copy.unitPrice) std::abort();
    // The records with a name come back as they were written, whole, a flag
    // that names neither mode as it was read.
    std::vector<pricing::MaterialRecord> named;
    for (const pricing::MaterialRecord& r : copy.records)
        if (!r.name.empty()) named.push_back(r);
    CHECK(second->records == named);
    if (pricing::writeSystemFile(path, *second) != files::kOk) std::abort();
    CHECK(bytesOf(path) == written);
    return 0;
}
