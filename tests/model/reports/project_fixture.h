#pragma once
// A small project folder for the report tests, and the rows and files it is
// made of.
#include <algorithm>
#include <string>
#include <vector>

#include "model/pricing/markups.h"
#include "model/reports/report_request.h"
#include "support/temp_folder.h"

namespace brevan::reports::fixture {

using testing::TempFolder;
using Lines = std::vector<std::string>;

inline constexpr const char* kJob = "07-2503001";
inline const std::string kProject = "Projects/07-2503001/";

inline std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}
inline std::string rightAligned(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}
inline std::string roomRow(const std::string& name, const std::string& quantity, const std::string& units) {
    return padded(name, 21) + padded("Wall", 11) + rightAligned(quantity, 14) + " " + units;
}
inline std::string areaRow(const std::string& name, const std::string& quantity, const std::string& units) {
    return padded(name, 20) + rightAligned(quantity, 15) + " " + units;
}
inline std::string file(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}
// One material record: name, order unit, cost, conversion, "upo"/"opu",
// labour quantity, "upm"/"mpu", waste, wage, three empty items.
inline Lines record(const std::string& cost, const std::string& conversion, const std::string& conversionMode,
                    const std::string& labour, const std::string& labourMode, const std::string& waste,
                    const std::string& wage) {
    return {"Mat", "EA", cost, conversion, conversionMode, labour, labourMode, waste, wage, "", "", ""};
}
// A system file: name, units, unit price, colour, one note, the marker,
// two empty lines, the records.
inline std::string systemFile(const std::string& name, const std::string& units, const std::string& unitPrice,
                              const std::vector<Lines>& records) {
    Lines lines = {name, units, unitPrice, "255000000", "a note", "\x01", "", ""};
    for (const Lines& r : records) lines.insert(lines.end(), r.begin(), r.end());
    return file(lines);
}

// The markups of the work sheet's worked examples: material and labour
// overhead, tax and markup .1 each, the bottom-line and miscellaneous rates 0.
inline pricing::Markups tenPercent() {
    pricing::Markups m;
    m.fill("0");
    for (pricing::Markup r : {pricing::MOH, pricing::MTX, pricing::MMU, pricing::LOH, pricing::LTX, pricing::LMU})
        m[r] = ".1";
    return m;
}

// A project priced whole. Rates: MTX .05, LOH .1, BLOH .1, the rest 0.
//   Drywall  room 101 600 + area Lobby 400 -> Q 1000 SF; one record upo 32,
//            waste 10, cost 11.5, upm 80, wage 30:
//            M 403, L 375, h 12.5; labour markups Int(37.5 + .5) = 38,
//            material markups 20.15, markups Int(58.65) = 58;
//            T = 375 + 403 + 58 = 836; EUP Int(83.6 + .05) = 83, ".83";
//            shown: labour 375, LOH Int(37.5) = 37; material 403, MTX Int(20.15) = 20.
//   Paint    unit price 2.35, room 101 101 SF -> Int(237.35 + .5) = 237;
//            its record (wage 30) adds no labour and no manhours.
//   Caulk    unit price 5, area Lobby 0 LF -> passed over.
//   Sealant  area Hall 50 LF; records: upo 0, cost 8, upm 0, wage 25 -> M 8, L 25;
//            opu .5, cost 3.32, mpu .02, wage 40 -> 25 units, M Int(83 + .5) = 83,
//            L 40, h 1. Raw M 91, L 65; labour markups Int(6.5 + .5) = 7,
//            material 4.55, markups Int(7 + 4.55 + .5) = 12 (the labour markups
//            rounded first: 6.5 + 4.55 would give 11); T = 65 + 91 + 12 = 168;
//            EUP Int(336 + .05) = 336, "3.36".
//   Ghost    area Hall 10 EA, no system file: all 0, EUP ".00".
//   Systems subtotal Int(836 + 237 + 168 + .5) = 1241.
//   Item Dumpster 1500.50: total + 1500.5 + 150.05 = 2891.55; its markup shown 150;
//   printed Int(2892.05) = 2892. Adjustment -250: 2641.55, printed 2642.
//   Manhours 12.5 + 1 = 13.5 -> Int(14.4) = 14.
// `base` is the data folder within `data` ("" when it is the data folder).
inline void writeProject(const TempFolder& data, const std::string& base = "") {
    const std::string project = base + kProject;
    data.write(project + "Rooms/Rooms.brevan", file({"101", "True"}));
    data.write(project + "Rooms/101.rfs", file({"8", roomRow("Drywall", "600", "SF"), roomRow("Paint", "101", "SF")}));
    data.write(project + "ATOs/Areas.brevan", file({"Lobby", "True", "Hall", "True"}));
    data.write(project + "ATOs/Lobby.ato", file({areaRow("Drywall", "400", "SF"), areaRow("Caulk", "0", "LF")}));
    data.write(project + "ATOs/Hall.ato", file({areaRow("Sealant", "50", "LF"), areaRow("Ghost", "10", "EA")}));
    data.write(project + "Systems/Drywall.sys",
               systemFile("Drywall", "SF", "0", {record("11.5", "32", "upo", "80", "upm", "10", "30")}));
    data.write(project + "Systems/Paint.sys",
               systemFile("Paint", "SF", "2.35", {record("1", "1", "opu", "1", "mpu", "0", "30")}));
    data.write(project + "Systems/Caulk.sys", systemFile("Caulk", "LF", "5", {}));
    data.write(project + "Systems/Sealant.sys", systemFile("Sealant", "LF", "",
                                                           {record("8", "0", "upo", "0", "upm", "0", "25"),
                                                            record("3.32", ".5", "opu", ".02", "mpu", "0", "40")}));
    data.write(project + "Markups.brevan", file({"0", ".05", "0", ".1", "0", "0", ".1", "0", "0", "0", "0", "0"}));
    data.write(project + "oItems.brevan", file({padded("Dumpster", 23) + "1500.50"}));
    data.write(project + "Adjustment.brevan", file({"-250"}));
}

// A work sheet as the program makes it (buildReport), at the markups given
// (written into the project's markups file first), each line's text put
// back into its line; and the colours of the systems it read.
struct BuiltSheet {
    WorkSheet sheet;
    SystemColours colours;
};
inline BuiltSheet workSheetOf(const TempFolder& data, WorkSheetCopy copy,
                              const pricing::Markups& markups = tenPercent()) {
    Lines rates;
    for (const SharedText& rate : markups) rates.push_back(rate.str());
    data.write(kProject + "Markups.brevan", file(rates));
    takeoff::ProjectReader project(data.path(), kJob);
    ReportRequest request;
    request.kind = ReportKind::WorkSheet;
    request.copy = copy;
    Report report = buildReport(request, project);
    for (std::size_t i = 0; i < report.sheet.lines.size() && i < report.lines.size(); ++i)
        report.sheet.lines[i].text = std::move(report.lines[i]);
    return {std::move(report.sheet), std::move(report.colours)};
}

}  // namespace brevan::reports::fixture
