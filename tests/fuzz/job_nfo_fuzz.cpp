// A project's "JobNFO.brevan" and its lock flag, read when the project is
// opened from the list (in both window modes), then saved back. Input:
// JobNFO.brevan, "\n--\n", the lock flag, "\n--\n", the window mode.
#include "fuzz_program.h"
#include "windows/app/settings_window.h"
#include "platform/forms/user.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    fuzz::Program& program = fuzz::startedProgram();
    // The data folder stays from input to input: each input's files replace
    // the last input's (the information saved back is written over too).
    std::string_view rest = fuzz::asText(data, size);
    const std::string data_ = fuzz::scratch() + "Data/Brevan/";
    // The list of one project is the same for every input: written once.
    static const bool listed = [&data_] {
        fuzz::writeFile(data_ + "Jobs.lst", "07-2503001   Fuzzed\r\n");
        return true;
    }();
    (void)listed;
    fuzz::writeFile(data_ + "Projects/07-2503001/JobNFO.brevan", fuzz::nextPart(rest));
    fuzz::writeFile(data_ + "Projects/07-2503001Locked.brevan", fuzz::nextPart(rest));
    const std::string_view mode = fuzz::nextPart(rest);
    // The window mode, chosen in the settings as a user does.
    program.runtime->input([mode] {
        Settings& settings = forms::form<Settings>();
        (mode.substr(0, 1) == "2" ? settings.Option2 : settings.Option1).setValue(true);
    });
    Brevan& main = forms::form<Brevan>();
    program.runtime->input([&main] {
        main.LoadJobsList();
        main.JobsList.setListIndex(0);
    });
    forms::user::clickMenu(main.ProjectInformation);
    program.runtime->input([&main] { main.SaveJobNFO(); });
    return 0;
}
