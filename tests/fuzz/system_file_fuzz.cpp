// A system file as the pricing window and the takeoff windows read it, then
// written back and read again: the second read gives what the first did,
// and writing that again gives the same bytes. The bytes are read and
// written in memory by the reading and the lines of the file's own loader
// and saver (a save writes those lines, each ended by CR LF).
#include "fuzz_support.h"
#include "model/pricing/system_file.h"
#include "model/pricing/unit_price.h"

namespace {

// The bytes a save writes of a system.
std::string savedBytes(brevan::pricing::SystemData& system) {
    return brevan::fuzz::fileText(brevan::pricing::systemFileLines(system));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    pricing::SystemData first = pricing::parseSystemFile(fuzz::asText(data, size));
    for (std::size_t k = 0; k <= first.records.size(); ++k) (void)first.record(k);
    // Only the last record may be short, and the records give back the lines they were made of.
    for (std::size_t k = 0; k + 1 < first.records.size(); ++k) CHECK(first.records[k].lines == pricing::kRecordLines);
    CHECK(pricing::recordsOf(pricing::linesOf(first.records)) == first.records);
    const std::string eup = pricing::estimatedUnitPrice(first.records, pricing::Markups{});
    if (eup.find("inf") != std::string::npos || eup.find("nan") != std::string::npos) std::abort();
    // A name, unit, price or colour holding a line break cannot come back whole.
    for (const std::string* head : {&first.name, &first.units, &first.unitPrice, &first.lineColor})
        if (head->find_first_of("\r\n") != std::string::npos) return 0;
    // Saved as the saver does (its records made whole), then read again.
    const std::string written = savedBytes(first);
    pricing::SystemData second = pricing::parseSystemFile(written);
    if (second.name != first.name || second.unitPrice != first.unitPrice) std::abort();
    // The records with a name come back as they were written, whole, a flag
    // that names neither mode as it was read.
    std::size_t back = 0;
    for (const pricing::MaterialRecord& r : first.records) {
        if (r.name.empty()) continue;
        CHECK(back < second.records.size() && second.records[back] == r);
        ++back;
    }
    CHECK(back == second.records.size());
    CHECK(savedBytes(second) == written);
    return 0;
}
