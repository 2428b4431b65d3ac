#include "model/reports/work_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "common/money.h"
#include "common/mapped_memory.h"
#include "common/numbers.h"
#include "common/parallel.h"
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

}  // namespace

MaterialFigures materialFigures(const pricing::MaterialRecord& r) {
    return MaterialFigures{numericValue(r.cost),  numericValue(r.conversion), numericValue(r.labour),
                           numericValue(r.waste), numericValue(r.wage),       r.conversionMode.mode(),
                           r.labourMode.mode()};
}

WorkSheetQuantities workSheetQuantities(const MaterialFigures& m, double materialTakeoff, double labourTakeoff,
                                        bool roomRow) {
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

WorkSheetMoney workSheetMoney(const MaterialFigures& figures, const WorkSheetQuantities& shown,
                              const MarkupRates& rates, bool roomRow) {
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

namespace {

// One piece of the sheet, in order: a line of its own (a title, a room's or
// an area's name, a blank), or a takeoff row with the lines under it.
struct Piece {
    std::string_view text;                                  // a line of its own
    const std::string* row = nullptr;                       // a takeoff row
    const ReportSystem* system = nullptr;                   // the row's system
    const std::vector<MaterialFigures>* figures = nullptr;  // its records' numbers
    bool roomRow = false;
    bool unitPriced = false;
    std::size_t first = 0;  // the sheet's line the piece starts at
};

// The lines of a row piece: the row's own, then a material and a labour line
// for each record of its system (none under a unit priced row).
std::size_t linesOf(const Piece& piece) {
    if (!piece.row || piece.unitPriced) return 1;
    return 1 + 2 * piece.system->records.size();
}

// Below this many lines the sheet is written on the calling thread alone.
constexpr std::size_t kLinesForThreads = 8192;
// The lines after the rows: the rule, two blanks, the manhours, the note on
// unit priced rows and a blank.
constexpr std::size_t kClosingLines = 6;
// Pieces a thread takes at a time.
constexpr std::size_t kPiecesABlock = 512;

// The copy is made in two steps. First, on the calling thread, in the order
// of the sheet: the room and area files are read (see allRoomRows), every
// row's system is looked up (so the systems are read, and their colours
// told, in the order the rows name them) and every piece is given its place.
// Then the pieces' lines are written into their places, on several threads
// for a large sheet; the totals are added up afterwards, line by line in the
// sheet's order, so they come out the same to the last bit however the
// writing was shared out.
class Builder {
public:
    Builder(takeoff::ProjectReader& project, const pricing::Markups& markups, WorkSheetCopy copy,
            ReportSystems& systems)
        : project_(project), rates_(markupRates(markups)), copy_(copy), systems_(systems) {}

    // The sheet, its lines' texts written into `texts` (whose strings are
    // written over, and which ends with as many as the sheet has lines), or
    // into the sheet's lines when there is none.
    WorkSheet build(std::vector<std::string>* texts) {
        const bool office = copy_ == WorkSheetCopy::Office;
        addText(kProjectManagerTitle);
        addText(office ? kOfficeCopyLine : kFieldCopyLine);
        addText("");

        const std::shared_ptr<const takeoff::ListLoad> roomList = project_.rooms();
        const std::vector<std::string>& rooms = roomList->entries;
        roomRows_ = project_.allRoomRows(rooms);
        std::size_t roomRowCount = 0;
        for (const auto& rows : roomRows_) roomRowCount += rows->rows.size();
        pieces_.reserve(3 + 2 * rooms.size() + roomRowCount);
        systemNames_.reserve(roomRowCount);
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            addText(rooms[i]);
            for (const std::string& row : roomRows_[i]->rows) addRow(row, true);
            addText("");
        }

        areas_ = areaNames(project_);
        areaRows_ = project_.allAreaRows(areas_);
        std::size_t areaRowCount = 0;
        for (const auto& rows : areaRows_) areaRowCount += rows->entries.size();
        pieces_.reserve(pieces_.size() + 2 * areas_.size() + areaRowCount);
        systemNames_.reserve(systemNames_.size() + areaRowCount);
        for (std::size_t i = 0; i < areas_.size(); ++i) {
            addText(areas_[i]);
            for (const std::string& row : areaRows_[i]->entries) {
                if (row.size() < kAreaRowMinimum) continue;  // a blank line of the area file
                addRow(row, false);
            }
            addText("");
        }

        placeRows();

        // Every line's place is made at once (with the closing lines' room).
        texts_ = texts;
        reserveMapped(sheet_.lines, lineCount_ + kClosingLines);
        sheet_.lines.resize(lineCount_);
        if (texts_) {
            reserveMapped(*texts_, lineCount_ + kClosingLines);
            texts_->resize(lineCount_);
        }
        reserveMapped(hours_, lineCount_);
        hours_.assign(lineCount_, 0.0);
        const auto write = [this](std::size_t begin, std::size_t end) {
            Writer writer(*this);
            for (std::size_t i = begin; i < end; ++i) writer.write(pieces_[i]);
        };
        if (lineCount_ < kLinesForThreads)
            write(0, pieces_.size());
        else
            forEachBlock(pieces_.size(), kPiecesABlock, write);
        addUp();

        closingLine(std::string(kWorkSheetRule));
        closingLine("");
        closingLine("");
        closingLine("   This project will take " + numberText(roundUpTenth(sheet_.hoursSum)) + " manhours to complete");
        closingLine(std::string(kExcludingLine));
        closingLine("");
        return std::move(sheet_);
    }

private:
    void addText(std::string_view text) {
        Piece piece;
        piece.text = text;
        pieces_.push_back(piece);
    }
    void addRow(const std::string& row, bool roomRow) {
        Piece piece;
        piece.row = &row;
        piece.roomRow = roomRow;
        pieces_.push_back(piece);
        systemNames_.push_back(trimmedView(std::string_view(row).substr(0, 20)));
    }
    // Each row's system and each piece's place. The systems' files are read
    // ahead at once; then each system is asked for where a row first names
    // it, so that the colours are told in the rows' order, and the last row
    // whose system could be read names it last.
    void placeRows() {
        std::vector<std::string> distinct;
        std::unordered_map<std::string_view, const ReportSystem*> known;
        for (std::string_view name : systemNames_)
            if (known.try_emplace(name, nullptr).second) distinct.emplace_back(name);
        systems_.readAhead(distinct);
        std::size_t row = 0;
        const ReportSystem* lastRead = nullptr;
        std::string_view lastReadName;
        for (Piece& piece : pieces_) {
            piece.first = lineCount_;
            if (piece.row) {
                const std::string_view name = systemNames_[row++];
                const ReportSystem*& system = known[name];
                if (!system) system = &systems_.system(std::string(name));
                piece.system = system;
                piece.figures = &figuresOfSystem(*system);
                piece.unitPriced = numericValue(system->unitPrice) != 0;
                if (system->read) {
                    lastRead = system;
                    lastReadName = name;
                }
            }
            lineCount_ += linesOf(piece);
        }
        if (lastRead && systems_.lastRead() != lastRead) systems_.system(std::string(lastReadName));
    }
    // The numbers of a system's material records, read once a copy.
    const std::vector<MaterialFigures>& figuresOfSystem(const ReportSystem& system) {
        auto [it, isNew] = figures_.try_emplace(&system);
        if (isNew)
            for (const pricing::MaterialRecord& r : system.records) it->second.push_back(materialFigures(r));
        return it->second;
    }
    std::string& textAt(std::size_t line) { return texts_ ? (*texts_)[line] : sheet_.lines[line].text; }
    void closingLine(std::string text) {
        if (texts_) {
            texts_->push_back(std::move(text));
            sheet_.lines.push_back(WorkSheetLine{});
        } else {
            sheet_.lines.push_back(WorkSheetLine{std::move(text)});
        }
    }
    // The totals: each line's money and manhours added in the sheet's order.
    void addUp() {
        const bool office = copy_ == WorkSheetCopy::Office;
        for (std::size_t i = 0; i < sheet_.lines.size(); ++i) {
            const WorkSheetLine& line = sheet_.lines[i];
            if (line.kind == LineKind::Labour) sheet_.hoursSum += hours_[i];
            if (!office) continue;
            if (line.kind == LineKind::Material) {
                sheet_.materialSum += line.money;
                sheet_.totalSum += line.money;
            } else if (line.kind == LineKind::Labour) {
                sheet_.labourSum += line.money;
                sheet_.totalSum += line.money;
            }
        }
    }

    // Writes pieces' lines into their places; each thread has its own, with
    // its own working texts.
    class Writer {
    public:
        explicit Writer(Builder& b) : b_(b), office_(b.copy_ == WorkSheetCopy::Office) {}
        void write(const Piece& piece) {
            if (!piece.row) {
                put(piece.first, piece.text, LineKind::Other);
                return;
            }
            writeRow(piece);
        }

    private:
        void put(std::size_t line, std::string_view text, LineKind kind, double money = 0) {
            b_.textAt(line).assign(text);
            WorkSheetLine& out = b_.sheet_.lines[line];
            out.kind = kind;
            out.money = money;
        }
        void writeRow(const Piece& piece) {
            const std::string& row = *piece.row;
            const bool roomRow = piece.roomRow;
            const std::vector<pricing::MaterialRecord>& records = piece.system->records;
            const std::vector<MaterialFigures>& figures = *piece.figures;
            systemName_ = trimmed(leftOf(row, 20));

            // Each line is written into one working text, then into its place.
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
            if (piece.unitPriced) {
                rowLine += kUnitPriceItem;
                put(piece.first, rowLine, LineKind::Row);
                return;
            }

            const double materialTakeoff =
                numericValue(columns(row, roomRow ? kRoomQuantityColumn : kAreaQuantityColumn, kQuantityWidth));
            const double labourTakeoff =
                numericValue(columns(row, roomRow ? kRoomQuantityColumn : kAreaLabourQuantityColumn, kQuantityWidth));
            const std::string_view prefix = roomRow && !office_ ? "___  " : "     ";
            double rowSum = 0;
            std::size_t line = piece.first + 1;
            for (std::size_t k = 0; k < records.size(); ++k, line += 2) {
                const MaterialFigures& figure = figures[k];
                const WorkSheetQuantities shown = workSheetQuantities(figure, materialTakeoff, labourTakeoff, roomRow);
                b_.hours_[line + 1] = readBack(shown.manhours);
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
                if (!office_) {
                    put(line, material, LineKind::Material);
                    put(line + 1, labour, LineKind::Labour);
                    continue;
                }
                const WorkSheetMoney money = workSheetMoney(figure, shown, b_.rates_, roomRow);
                if (roomRow) {
                    material += ' ';
                    appendRight(material, Hundredths(money.material * 100).text(), 13);
                } else {
                    material.append(unit.size() < kUnitWidth ? kUnitWidth - unit.size() : 0, ' ');
                    appendRight(material, Hundredths(money.material * 100).text(), 14);
                }
                appendRight(labour, Hundredths(money.labour * 100).text(), 14);
                put(line, material, LineKind::Material, money.material);
                put(line + 1, labour, LineKind::Labour, money.labour);
                rowSum += money.material;
                rowSum += money.labour;
            }
            // the row's total ends its own line
            if (office_) appendRight(rowLine, moneyText(rowSum), roomRow ? 28 : 26);
            put(piece.first, rowLine, LineKind::Row);
        }

        Builder& b_;
        bool office_;
        std::string systemName_;                           // the system of the row being written
        std::string rowText_, materialText_, labourText_;  // the lines being written
    };

    takeoff::ProjectReader& project_;
    MarkupRates rates_;
    WorkSheetCopy copy_;
    ReportSystems& systems_;  // each system file read once a copy
    std::unordered_map<const ReportSystem*, std::vector<MaterialFigures>> figures_;
    // What the pieces point into, held while the sheet is written.
    std::vector<std::shared_ptr<const takeoff::RoomRows>> roomRows_;
    std::vector<std::string> areas_;
    std::vector<std::shared_ptr<const takeoff::ListLoad>> areaRows_;
    std::vector<Piece> pieces_;
    std::vector<std::string_view> systemNames_;  // each row's, in order
    std::size_t lineCount_ = 0;
    std::vector<std::string>* texts_ = nullptr;
    std::vector<double> hours_;  // each labour line's manhours, as read back from its text
    WorkSheet sheet_;
};

}  // namespace

WorkSheet workSheet(takeoff::ProjectReader& project, const pricing::Markups& markups, WorkSheetCopy copy,
                    ReportSystems& systems, const WorkSheetSink& sink) {
    if (!sink) return Builder(project, markups, copy, systems).build(nullptr);
    std::vector<std::string> texts;
    WorkSheet sheet = Builder(project, markups, copy, systems).build(&texts);
    for (const std::string& text : texts) sink(text);
    return sheet;
}

WorkSheet workSheet(takeoff::ProjectReader& project, const pricing::Markups& markups, WorkSheetCopy copy,
                    ReportSystems& systems, std::vector<std::string>& texts) {
    return Builder(project, markups, copy, systems).build(&texts);
}

std::string workSheetTotalText(double sum) { return numberText(sum); }

}  // namespace brevan::reports
