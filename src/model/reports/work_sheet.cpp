#include "model/reports/work_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "common/money.h"
#include "common/numbers.h"
#include "common/text.h"
#include "model/pricing/system_file.h"

namespace brevan::reports {

namespace {

// Columns of the takeoff rows, counted from 1: where the quantity stands,
// and where the row line's quantity and units come from.
constexpr std::size_t kRoomQuantityColumn = 33;
constexpr std::size_t kAreaQuantityColumn = 23;
constexpr std::size_t kAreaLabourQuantityColumn = 22;
constexpr std::size_t kQuantityWidth = 14;
constexpr std::size_t kAreaUnitsColumn = 36;
// An area row shorter than this has nothing in its quantity columns.
constexpr std::size_t kAreaRowMinimum = 35;
constexpr std::size_t kRoomRowTail = 28;

// `count` columns of text from column `column` (counted from 1), or all
// that follows it; what there is of them when the text is shorter.
std::string_view columns(std::string_view text, std::size_t column, std::size_t count = std::string_view::npos) {
    if (column < 1 || column > text.size()) return {};
    return text.substr(column - 1, count);
}

// A takeoff quantity turned into order units or manhours by its mode: the
// dividing mode, the multiplying one, or any other leaves it as it is.
template <typename Mode>
double converted(double takeoff, double by, std::optional<Mode> mode, Mode divides, Mode multiplies) {
    if (mode == divides) return by == 0 ? 0.0 : takeoff / by;
    if (mode == multiplies) return takeoff * by;
    return takeoff;
}

constexpr std::size_t kUnitWidth = 5;

// The lines are written straight into their own text, each once.
void appendPadded(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    if (text.size() < width) out.append(width - text.size(), ' ');
}
void appendRight(std::string& out, std::string_view text, std::size_t width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

// A whole number of hundredths as hundredths text ("4.12", ".05", ".00"),
// without a text of its own for every number; the cost model's eupText for
// what is not a whole number below 10^15.
class Hundredths {
public:
    explicit Hundredths(double n) {
        if (n != std::floor(n) || std::fabs(n) >= 1e15) {
            const std::string text = eupText(n);
            size_ = text.size() < sizeof buf_ ? text.size() : 0;
            text.copy(buf_, size_);
            return;
        }
        char digits[24];
        const auto res = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(std::fabs(n)));
        std::size_t count = static_cast<std::size_t>(res.ptr - digits);
        char* out = buf_;
        if (n < 0) *out++ = '-';
        if (count < 2) {
            // ".0d"
            *out++ = '.';
            *out++ = '0';
            *out++ = digits[0];
        } else {
            std::memcpy(out, digits, count - 2);
            out += count - 2;
            *out++ = '.';
            *out++ = digits[count - 2];
            *out++ = digits[count - 1];
        }
        size_ = static_cast<std::size_t>(out - buf_);
    }
    std::string_view text() const { return {buf_, size_}; }

private:
    char buf_[32];
    std::size_t size_ = 0;
};

// The value a hundredths text reads back as: n / 100 (a whole number of
// hundredths divided by 100 is the double nearest the decimal text).
double readBack(double hundredths) {
    if (hundredths == std::floor(hundredths) && std::fabs(hundredths) < 1e15) return hundredths / 100;
    return numericValue(eupText(hundredths));
}

// The numbers of one material record, read once for every row of its system.
struct MaterialFigures {
    double cost, conversion, labourQuantity, waste, wage;
    std::optional<pricing::ConversionMode> conversionMode;
    std::optional<pricing::LabourMode> labourMode;
};

MaterialFigures figuresOf(const pricing::MaterialRecord& r) {
    return MaterialFigures{numericValue(r.cost),  numericValue(r.conversion), numericValue(r.labour),
                           numericValue(r.waste), numericValue(r.wage),       r.conversionMode.mode(),
                           r.labourMode.mode()};
}

WorkSheetQuantities quantitiesOf(const MaterialFigures& m, double materialTakeoff, double labourTakeoff, bool roomRow) {
    double q = converted(materialTakeoff, m.conversion, m.conversionMode, pricing::ConversionMode::UnitsPerOrderUnit,
                         pricing::ConversionMode::OrderUnitsPerUnit);
    q = q + m.waste / 100 * q;
    const double h = converted(labourTakeoff, m.labourQuantity, m.labourMode, pricing::LabourMode::UnitsPerManhour,
                               pricing::LabourMode::ManhoursPerUnit);

    WorkSheetQuantities shown;
    shown.quantity = roomRow ? intFloor(q * 100) : roundHalfUp(q * 100);
    shown.manhours = roundHalfUp(h * 100);
    return shown;
}

WorkSheetMoney moneyOf(const MaterialFigures& figures, const WorkSheetQuantities& shown, const MarkupRates& rates,
                       bool roomRow) {
    // The shown values as their texts give them back.
    const double quantity = readBack(shown.quantity);
    const double manhours = readBack(shown.manhours);

    WorkSheetMoney money;
    const double c = quantity * figures.cost;
    double markup = 0;
    for (pricing::Markup r : kMaterialRates) markup += c * rates[r];
    money.material = roundUpTenth(c + markup);

    if (roomRow) {
        const double l = manhours * figures.wage;
        double amount = l;
        for (pricing::Markup r : kLabourRates) amount += l * rates[r];
        money.labour = roundHalfUp(amount);
    } else {
        const double l = roundHalfUp(manhours * figures.wage);
        double m = 0;
        for (pricing::Markup r : kLabourRates) m += l * rates[r];
        m = roundHalfUp(m);
        money.labour = l + m;
    }
    return money;
}

class Builder {
public:
    Builder(takeoff::ProjectReader& project, const pricing::Markups& markups, WorkSheetCopy copy,
            ReportSystems& systems, const WorkSheetSink& sink)
        : project_(project), rates_(markupRates(markups)), copy_(copy), systems_(systems), sink_(sink) {}

    WorkSheet build() {
        const bool office = copy_ == WorkSheetCopy::Office;
        add(std::string(kProjectManagerTitle));
        add(std::string(office ? kOfficeCopyLine : kFieldCopyLine));
        add("");

        const std::shared_ptr<const takeoff::ListLoad> roomList = project_.rooms();
        const std::vector<std::string>& rooms = roomList->entries;
        std::size_t partStart = sheet_.lines.size();
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            reserveAhead(partStart, i, rooms.size());
            add(rooms[i]);
            const std::shared_ptr<const takeoff::RoomRows> rows = project_.roomRows(rooms[i]);
            for (const std::string& row : rows->rows) addRow(row, true);
            add("");
        }

        const std::vector<std::string> areas = areaNames(project_);
        partStart = sheet_.lines.size();
        for (std::size_t i = 0; i < areas.size(); ++i) {
            reserveAhead(partStart, i, areas.size());
            add(areas[i]);
            const std::shared_ptr<const takeoff::ListLoad> rows = project_.areaRows(areas[i]);
            for (const std::string& row : rows->entries) {
                if (row.size() < kAreaRowMinimum) continue;  // a blank line of the area file
                addRow(row, false);
            }
            add("");
        }

        add(std::string(kWorkSheetRule));
        add("");
        add("");
        add("   This project will take " + numberText(roundUpTenth(sheet_.hoursSum)) + " manhours to complete");
        add(std::string(kExcludingLine));
        add("");
        return std::move(sheet_);
    }

private:
    // A line made: into the sheet, or to the sink (a row's lines once the
    // row is whole: its total ends its first line).
    void add(std::string_view text, LineKind kind = LineKind::Other, double money = 0) {
        if (!sink_) {
            sheet_.lines.push_back(WorkSheetLine{std::string(text), kind, money});
            return;
        }
        sheet_.lines.push_back(WorkSheetLine{std::string(), kind, money});
        if (!rowOpen_) {
            sink_(text);
            return;
        }
        if (pendingCount_ == pending_.size()) pending_.emplace_back();
        pending_[pendingCount_++].assign(text);
    }
    void openRow() {
        rowOpen_ = sink_ != nullptr;
        pendingCount_ = 0;
    }
    // The row is whole: its first line becomes `rowLine`, and its lines go
    // to the sink.
    void closeRow(std::size_t rowAt, const std::string& rowLine) {
        if (!rowOpen_) {
            sheet_.lines[rowAt].text = rowLine;
            return;
        }
        rowOpen_ = false;
        pending_[0] = rowLine;
        for (std::size_t i = 0; i < pendingCount_; ++i) sink_(pending_[i]);
    }
    // Room for the lines of the rooms (or areas) still to come, at the rate
    // of those so far, so that the lines are seldom moved.
    void reserveAhead(std::size_t partStart, std::size_t done, std::size_t total) {
        if (done == 0 || done % 16 != 0) return;
        const std::size_t perEntry = (sheet_.lines.size() - partStart) / done + 1;
        const std::size_t expected = sheet_.lines.size() + perEntry * (total - done) + 16;
        if (expected > sheet_.lines.capacity()) sheet_.lines.reserve(expected + expected / 8);
    }
    // The numbers of a system's material records, read once a copy.
    const std::vector<MaterialFigures>& figuresOfSystem(const ReportSystem& system) {
        auto [it, isNew] = figures_.try_emplace(&system);
        if (isNew)
            for (const pricing::MaterialRecord& r : system.records) it->second.push_back(figuresOf(r));
        return it->second;
    }

    void addRow(const std::string& row, bool roomRow) {
        const bool office = copy_ == WorkSheetCopy::Office;
        // Each row is priced by its own system.
        systemName_ = trimmed(leftOf(row, 20));
        const ReportSystem& system = systems_.system(systemName_);
        const std::vector<pricing::MaterialRecord>& records = system.records;
        const std::vector<MaterialFigures>& figures = figuresOfSystem(system);
        const bool unitPriced = numericValue(system.unitPrice) != 0;

        // Each line is written into one working text, then kept in a text of
        // its own length.
        std::string& rowLine = rowText_;
        rowLine.assign("   ");
        if (roomRow) {
            appendPadded(rowLine, systemName_, 21);
            rowLine += std::string_view(row).substr(row.size() > kRoomRowTail ? row.size() - kRoomRowTail : 0);
        } else {
            appendPadded(rowLine, systemName_, 20);
            rowLine += columns(row, kAreaQuantityColumn, kQuantityWidth);
            rowLine += "   ";
            rowLine += columns(row, kAreaUnitsColumn);
        }
        if (unitPriced) {
            rowLine += kUnitPriceItem;
            add(rowLine, LineKind::Row);
            return;
        }
        const std::size_t rowAt = sheet_.lines.size();
        openRow();
        add(rowLine, LineKind::Row);

        const double materialTakeoff =
            numericValue(columns(row, roomRow ? kRoomQuantityColumn : kAreaQuantityColumn, kQuantityWidth));
        const double labourTakeoff =
            numericValue(columns(row, roomRow ? kRoomQuantityColumn : kAreaLabourQuantityColumn, kQuantityWidth));
        const std::string_view prefix = roomRow && !office ? "___  " : "     ";
        double rowSum = 0;
        for (std::size_t k = 0; k < records.size(); ++k) {
            const MaterialFigures& figure = figures[k];
            const WorkSheetQuantities shown = quantitiesOf(figure, materialTakeoff, labourTakeoff, roomRow);
            sheet_.hoursSum += readBack(shown.manhours);
            const std::string_view name = records[k].name;
            const std::string_view unit = records[k].orderUnit;

            std::string& material = materialText_;
            material.assign(prefix);
            appendPadded(material, name, roomRow ? 21 : 17);
            appendRight(material, Hundredths(shown.quantity).text(), 14);
            material += ' ';
            material += unit;
            material += "(s)";
            std::string& labour = labourText_;
            labour.assign(prefix);
            labour += "Labor";
            appendRight(labour, Hundredths(shown.manhours).text(), roomRow ? 30 : 26);
            labour += " Manhours";
            if (roomRow) material.append(unit.size() < kUnitWidth ? kUnitWidth - unit.size() : 0, ' ');
            if (!office) {
                add(material, LineKind::Material);
                add(labour, LineKind::Labour);
                continue;
            }
            const WorkSheetMoney money = moneyOf(figure, shown, rates_, roomRow);
            if (roomRow) {
                material += ' ';
                appendRight(material, Hundredths(money.material * 100).text(), 13);
            } else {
                material.append(unit.size() < kUnitWidth ? kUnitWidth - unit.size() : 0, ' ');
                appendRight(material, Hundredths(money.material * 100).text(), 14);
            }
            appendRight(labour, Hundredths(money.labour * 100).text(), 14);
            add(material, LineKind::Material, money.material);
            add(labour, LineKind::Labour, money.labour);
            rowSum += money.material;
            rowSum += money.labour;
            sheet_.materialSum += money.material;
            sheet_.labourSum += money.labour;
            sheet_.totalSum += money.material;
            sheet_.totalSum += money.labour;
        }
        if (office) appendRight(rowLine, moneyText(rowSum), roomRow ? 28 : 26);
        closeRow(rowAt, rowLine);
    }

    takeoff::ProjectReader& project_;
    MarkupRates rates_;
    WorkSheetCopy copy_;
    ReportSystems& systems_;  // each system file read once a copy
    std::unordered_map<const ReportSystem*, std::vector<MaterialFigures>> figures_;
    std::string systemName_;                           // the system of the row being written
    std::string rowText_, materialText_, labourText_;  // the lines being written
    const WorkSheetSink& sink_;
    // With a sink, the lines of the row being made wait here for its total.
    bool rowOpen_ = false;
    std::vector<std::string> pending_;
    std::size_t pendingCount_ = 0;
    WorkSheet sheet_;
};

}  // namespace

WorkSheetQuantities workSheetQuantities(const pricing::MaterialRecord& record, double materialTakeoff,
                                        double labourTakeoff, bool roomRow) {
    return quantitiesOf(figuresOf(record), materialTakeoff, labourTakeoff, roomRow);
}

WorkSheetMoney workSheetMoney(const pricing::MaterialRecord& record, const WorkSheetQuantities& shown,
                              const MarkupRates& rates, bool roomRow) {
    return moneyOf(figuresOf(record), shown, rates, roomRow);
}

WorkSheet workSheet(takeoff::ProjectReader& project, const pricing::Markups& markups, WorkSheetCopy copy,
                    ReportSystems& systems, const WorkSheetSink& sink) {
    return Builder(project, markups, copy, systems, sink).build();
}

WorkSheet workSheet(ReportInputs& in, takeoff::ProjectReader& project, const pricing::Markups& markups,
                    WorkSheetCopy copy, std::string& lineColor, const WorkSheetSink& sink) {
    ReportSystems systems(project);
    WorkSheet sheet = workSheet(project, markups, copy, systems, sink);
    if (const ReportSystem* last = systems.lastRead()) {
        lineColor = last->lineColor;
        in.system = last->records;
    }
    return sheet;
}

std::string workSheetTotalText(double sum) { return numberText(sum); }

}  // namespace brevan::reports
