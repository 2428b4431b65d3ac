#pragma once
// The report loaders one step at a time: the project's takeoff, systems,
// bottom-line items and adjustment read into parallel lists at a walk
// position, read through the open project's reader. The report builders
// read typed values instead (report_request.h, report_systems.h,
// takeoff_summation.h, cost_model.h); these loaders, and the builders'
// forms that fill them, serve code that walks the files step by step. No
// loader shows a message: a file that cannot be read gives an empty list
// (for the adjustment, no adjustment) and the loaders record the error
// code.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/error_codes.h"
#include "model/pricing/system_file.h"
#include "model/takeoff/project_reader.h"

namespace brevan::reports {

// Report titles (entry 0 of a report list) for which the system loaders
// open `systemName` rather than the summed system at `walkIndex`.
inline constexpr std::string_view kAreaRoomDetailedTitle = "Area/Room Detailed Report";
inline constexpr std::string_view kProjectManagerTitle = "Project Manager";
inline constexpr std::string_view kBillingHelpTitle = "Billing Help";
inline constexpr std::string_view kBillOfMaterialsTitle = "Bill Of Materials";
// Entry 1 of the report list while the field copy is shown.
inline constexpr std::string_view kFieldCopyLine = "Field Copy";

struct ReportInputs {
    std::vector<std::string> areas;      // the project's area names
    std::vector<std::string> area;       // the rows of one area file, whole lines
    std::vector<std::string> roomsList;  // the project's room names
    std::vector<std::string> roomList;   // the rows of one room file, whole lines, without the height
    // One entry per system of the takeoff sum: name, summed quantity as
    // text, takeoff units; and the order units beside them in the bill of
    // materials.
    std::vector<std::string> description;
    std::vector<std::string> quantity;
    std::vector<std::string> units;
    std::vector<std::string> utilList;
    // The system file read last: its material records (in file order), its
    // takeoff units and its unit price.
    std::vector<pricing::MaterialRecord> system;
    std::string sysUnits;
    std::string sysUnitPrice;
    std::vector<std::string> oiList;  // the project's bottom-line item lines
    std::string adjustment;           // the project's price adjustment as text
    std::string flag;                 // "True" office copy, "False" field copy
    std::vector<std::string> prList;
    // The area, room or summed system the current walk is at.
    std::size_t walkIndex = 0;
    // The system the system loaders open when the report title asks for it.
    std::string systemName;
    // The code of the last failed step inside a loader (0 none).
    int errCode = files::kOk;
};

// The area names: the first line of each pair of "ATOs/Areas.brevan".
void loadAreas(ReportInputs& in, takeoff::ProjectReader& project);
// The room names: the first line of each pair of "Rooms/Rooms.brevan". A
// list that cannot be opened leaves `errCode` at its code (53 missing), so
// the takeoff sum walks no rooms; a last name without its "True" line is
// kept and is no error.
void loadRooms(ReportInputs& in, takeoff::ProjectReader& project);
// The rows of the area at `walkIndex`, every line whole.
void loadArea(ReportInputs& in, takeoff::ProjectReader& project);
// The rows of the room at `walkIndex`: the height (the first value) is
// dropped, then every line whole. A room file that cannot be opened
// leaves `errCode` at its code.
void loadRoom(ReportInputs& in, takeoff::ProjectReader& project);

// The system that the loaders open for a report list's titles: `systemName`
// for the detailed, project-manager, billing and bill-of-materials reports,
// otherwise the summed system at `walkIndex`. loadSystem also opens
// `systemName` under an empty title; loadSystem1 also under the field copy.
std::string loadSystemName(const ReportInputs& in, std::string_view reporterTitle);
std::string loadSystem1Name(const ReportInputs& in, std::string_view reporter1Title, std::string_view reporterLine1);
// Reads the project's copy of the named system (never the library's):
// `system`, `sysUnits`, `sysUnitPrice`, and the system's colour into
// lineColor. A system that cannot be opened is empty and leaves lineColor
// as it was.
void loadSystemNamed(ReportInputs& in, takeoff::ProjectReader& project, std::string_view name, std::string& lineColor);
void loadSystem(ReportInputs& in, takeoff::ProjectReader& project, std::string_view reporterTitle,
                std::string& lineColor);
void loadSystem1(ReportInputs& in, takeoff::ProjectReader& project, std::string_view reporter1Title,
                 std::string_view reporterLine1, std::string& lineColor);

// The bottom-line item lines of "oItems.brevan", each line whole with its
// outer blanks dropped (a comma stays in its item's name).
void loadoiList(ReportInputs& in, takeoff::ProjectReader& project);
// The amount of a bottom-line item line: the number that ends the line
// (trailing blanks aside), however long the name before it.
double itemAmount(std::string_view line);

// The adjustment of "Adjustment.brevan" (its first value); empty when it
// cannot be read. Answers true when the file is missing: the price
// adjustment window is then hidden.
bool loadAdj(ReportInputs& in, takeoff::ProjectReader& project);

}  // namespace brevan::reports
