/*
 * Writes and reads the exchange file and builds the Print System lines. The writer puts the four
 * head lines, three empty lines, then each named record's lines from recordLines. The reader
 * gathers every line, and when one is the separator it hands the file to readSystemFile instead of
 * parsing what it gathered.
 */
#include "model/pricing/exchange_file.h"

#include "common/numbers.h"
#include "platform/files/text_file.h"

namespace brevan::pricing {

using files::TextFile;

files::ErrorCode writeExchangeFile(const std::string& path, const SystemData& system) {
    TextFile f;
    if (files::ErrorCode rc = f.open(path, TextFile::Mode::Output)) return rc;
    for (const std::string* line : {&system.name, &system.units, &system.unitPrice, &system.lineColor})
        f.writeLine(*line);
    // These three empty lines put the first record at line index 7, where readExchangeFile begins
    // the records.
    for (int i = 0; i < 3; ++i) f.writeLine("");
    // Every record whole, its reserved lines as they are held.
    for (const MaterialRecord& r : system.records) {
        // Unnamed records are dropped, so record positions in the file can differ from the rows
        // held.
        if (r.name.empty()) continue;
        for (const std::string& line : recordLines(r)) f.writeLine(line);
    }
    return f.close();
}

std::optional<SystemData> readExchangeFile(const std::string& path) {
    TextFile f;
    if (f.open(path, TextFile::Mode::Input) != files::kOk) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    bool separator = false;
    // Lines are still gathered after the separator appears, but only the exchange form uses them.
    while (!f.atEnd() && f.readLine(line) == files::kOk) {
        if (line == kSeparatorLine) separator = true;
        lines.push_back(line);
    }
    if (separator) {
        // The file is opened a second time, as a system file, and its notes are cleared.
        std::optional<SystemData> system = readSystemFile(path);
        if (system) system->notes.clear();
        return system;
    }
    // Missing head lines read as empty strings, so a short file still gives a system.
    auto at = [&lines](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    SystemData s;
    s.name = at(0);
    s.units = at(1);
    s.unitPrice = at(2);
    s.lineColor = at(3);
    // Seven lines or fewer give no records; a file of 19 lines hands recordsOf the 12 lines from
    // index 7.
    if (lines.size() > 7) s.records = recordsOf(std::span<const std::string>(lines).subspan(7));
    return s;
}

std::vector<std::string> printedSystem(const SystemData& s) {
    // Label plus blanks places the value; for example "System Name" is 11 characters and 19
    // blanks, so 30 characters precede the name.
    auto labelled = [](const char* label, std::size_t blanks, const std::string& value) {
        return std::string(label) + std::string(blanks, ' ') + value;
    };
    std::vector<std::string> out{"",
                                 labelled("System Name", 19, s.name),
                                 labelled("TakeOff Units", 16, s.units),
                                 labelled("Unit Price", 20, s.unitPrice),
                                 "",
                                 ""};
    // A unit price that numericValue reads as nonzero prints only the head; a zero price adds
    // every material's block.
    if (numericValue(s.unitPrice) != 0) return out;
    for (const MaterialRecord& r : s.records) {
        out.push_back(labelled("Material", 22, r.name));
        out.push_back(labelled("Order Units", 19, r.orderUnit));
        out.push_back(labelled("Cost per Order Unit", 11, r.cost));
        out.push_back(labelled(r.conversionMode.is(ConversionMode::OrderUnitsPerUnit)
                                   ? "Order Units per Takeoff Unit  "
                                   : "TakeOff units per Order Unit  ",
                               0, r.conversion));
        out.push_back(r.labourMode.is(LabourMode::UnitsPerManhour)
                          ? labelled("TakeOff Units per Manhour", 5, r.labour)
                          : labelled("Manhours per TakeOff Unit", 4, r.labour));
        out.push_back(labelled("Waste Percentage", 14, r.waste));
        out.push_back(labelled("Wage Rate", 21, r.wage));
        out.push_back("");
    }
    return out;
}

}  // namespace brevan::pricing
