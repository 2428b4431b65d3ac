// "Settings.brevan" as the program reads it at start-up, then saved back.
#include "windows/app/main_window.h"
#include "windows/app/settings_window.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    fuzz::resetScratch();
    fuzz::writeFile(fuzz::scratch() + "Program/Settings.brevan", fuzz::asText(data, size));
    fuzz::Program program(fuzz::scratch() + "Data/Brevan/");
    program.runtime->input([] {
        Settings& settings = forms::form<Settings>();
        settings.LoadSettings();
        // Start-up makes the data folders the settings name: keep them in
        // the scratch folder whatever the file says.
        settings.DataPath.setText(fuzz::scratch() + "Data/Brevan/");
        (void)settings.SaveSettings();
        settings.LoadSettings();
    });
    return 0;
}
