// A project's plan notes, "Plans/PlanNotes.brevan": what is read, written
// and read again is the same text (notes do not grow through the box's
// focus changes). Input: the file.
#include "fuzz_support.h"
#include "model/plan/plan_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    fuzz::resetScratch();
    const std::string path = fuzz::scratch() + "Data/Brevan/Projects/07-2503001/Plans/PlanNotes.brevan";
    fuzz::writeFile(path, fuzz::asText(data, size));
    const std::string notes = plan::readPlanNotes(path);
    CHECK(plan::writePlanNotes(path, notes) == files::kOk);
    CHECK(plan::readPlanNotes(path) == notes);
    return 0;
}
