// The plan browser's remembered folders, "Plans/Path.brev", read by the
// model and by the plan window's load, then written back. Input: the file.
#include "fuzz_program.h"
#include "model/plan/plan_files.h"
#include "windows/plan/plan_window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    fuzz::Program& program = fuzz::startedProgram();
    // The data folder stays from input to input: each input's file replaces
    // what the last input's save wrote.
    const std::string data_ = fuzz::scratch() + "Data/Brevan/";
    fuzz::writeFile(data_ + "Plans/Path.brev", fuzz::asText(data, size));
    const std::optional<plan::BrowserFolders> folders = plan::readBrowserFolders(data_ + "Plans/Path.brev");
    CHECK(folders);
    program.runtime->input([] { forms::form<OST>().LoadPath(); });
    program.runtime->input([] { forms::form<OST>().SavePath(); });
    return 0;
}
