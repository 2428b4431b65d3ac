#pragma once
// The project-manager work sheet: the whole takeoff of the open project row
// by row, rooms first and then areas, and under every row the order quantity
// of each material of its system and the manhours of that material's labour.
// The field copy has no money; the office copy prices every material and
// labour line by itself, totals each row and the whole copy. Each line
// records what it is when it is made, so the totals and the ticking of
// lines never guess a line's kind from its text.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/pricing/markups.h"
#include "model/pricing/system_file.h"
#include "model/reports/cost_model.h"
#include "model/reports/report_systems.h"

namespace brevan::reports {

enum class WorkSheetCopy { Field, Office };

// The copies' title and second title line.
inline constexpr std::string_view kProjectManagerTitle = "Project Manager";
inline constexpr std::string_view kOfficeCopyLine = "Office Copy";
inline constexpr std::string_view kFieldCopyLine = "Field Copy";
// The rule above the closing lines.
inline constexpr std::string_view kWorkSheetRule = "_______________________________________________________________";
inline constexpr std::string_view kUnitPriceItem = "     Unit price item";
inline constexpr std::string_view kExcludingLine = "   excluding all unit priced descriptions and quantities.";

// What a line of the work sheet is, recorded when the line is made (never
// guessed from its text).
enum class LineKind { Other, Row, Material, Labour };

struct WorkSheetLine {
    std::string text;
    LineKind kind = LineKind::Other;
    double money = 0;  // office copy: the money of a material or labour line (whole dollars)
};

struct WorkSheet {
    // Title lines first ("Project Manager", "Office Copy"/"Field Copy", ""),
    // closing lines last.
    std::vector<WorkSheetLine> lines;
    double totalSum = 0, labourSum = 0, materialSum = 0;  // office copy: money of the priced lines
    double hoursSum = 0;                                  // the manhours shown on labour lines
};

// The numbers of one material record, read once for every row of its system.
struct MaterialFigures {
    double cost, conversion, labourQuantity, waste, wage;
    std::optional<pricing::ConversionMode> conversionMode;
    std::optional<pricing::LabourMode> labourMode;
};
MaterialFigures materialFigures(const pricing::MaterialRecord& record);

// The order quantity and manhours of one material for one row, as shown.
struct WorkSheetQuantities {
    double quantity = 0;  // whole hundredths of an order unit, waste included
    double manhours = 0;  // whole hundredths of an hour
};
// Room rows cut the quantity to hundredths, area rows round it. A flag
// naming neither mode leaves the takeoff quantity as it is; a conversion or
// labour quantity of 0 that divides gives 0.
WorkSheetQuantities workSheetQuantities(const MaterialFigures& figures, double materialTakeoff, double labourTakeoff,
                                        bool roomRow);

// The money of one material and of its labour, whole dollars: each priced
// by itself with its own markups. Room and area rows round their labour
// differently (an area row rounds the wage and its markups apart).
struct WorkSheetMoney {
    double material = 0;
    double labour = 0;
};
WorkSheetMoney workSheetMoney(const MaterialFigures& figures, const WorkSheetQuantities& shown,
                              const MarkupRates& rates, bool roomRow);

// Where the lines' texts go as they are made, in order, when the caller
// keeps them itself (the report list): each text is then written once.
using WorkSheetSink = std::function<void(std::string_view text)>;

// Builds a copy of the project `project` reads (rooms, then areas), at the
// markups given (the caller reads them with project.markups), each row's
// system read through `systems`. With a sink, every line's text goes to it
// and the sheet's lines keep only their kind and money (their texts are
// empty).
WorkSheet workSheet(takeoff::ProjectReader& project, const pricing::Markups& markups, WorkSheetCopy copy,
                    ReportSystems& systems, const WorkSheetSink& sink = {});
// The same, each line's text written into `texts`, in order: its strings
// are written over (their memory taken again) and it ends with exactly the
// sheet's lines; the sheet's lines keep only their kind and money.
WorkSheet workSheet(takeoff::ProjectReader& project, const pricing::Markups& markups, WorkSheetCopy copy,
                    ReportSystems& systems, std::vector<std::string>& texts);

// Text of the totals boxes: plain number text ("204").
std::string workSheetTotalText(double sum);

}  // namespace brevan::reports
