// A system file as the pricing window and the takeoff windows read it, then
// written back and read again: the second read gives what the first did.
#include "fuzz_support.h"
#include "pricing/model/system_file.h"
#include "pricing/model/unit_price.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    const std::string path = fuzz::scratch() + "Fuzz.sys";
    fuzz::writeFile(path, fuzz::asText(data, size));
    std::optional<pricing::SystemData> first = pricing::readSystemFile(path);
    if (!first) std::abort();
    for (std::size_t k = 0; k <= first->recordCount(); ++k) (void)first->record(k);
    const std::string eup = pricing::estimatedUnitPrice(first->items, pricing::Markups{});
    if (eup.find("inf") != std::string::npos || eup.find("nan") != std::string::npos) std::abort();
    // A name, unit, price or colour holding a line break cannot come back whole.
    for (const std::string* head : {&first->name, &first->units, &first->unitPrice, &first->lineColor})
        if (head->find_first_of("\r\n") != std::string::npos) return 0;
    pricing::SystemData copy = *first;
    if (pricing::writeSystemFile(path, copy) != files::kOk) std::abort();
    std::optional<pricing::SystemData> second = pricing::readSystemFile(path);
    if (!second || second->name != copy.name || second->unitPrice != copy.unitPrice) std::abort();
    return 0;
}
