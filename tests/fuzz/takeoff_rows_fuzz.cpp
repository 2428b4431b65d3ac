// Takeoff rows and entries: a row text, an entry and a height (or width),
// "\n--\n" between them. Reading a row, adding the entry as both takeoff
// windows do and writing the row again keeps every column in place, and
// no quantity shows "inf" or "nan"; a room line or area row read is written
// back byte for byte while unchanged.
#include <algorithm>
#include <cmath>

#include <cstdio>

#include "common/text.h"
#include "fuzz_support.h"
#include "model/takeoff/takeoff_lines.h"

namespace {
bool plainNumber(const std::string& text) { return text.find_first_of("einaf") == std::string::npos; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    using namespace brevan::takeoff;
    std::string_view rest = fuzz::asText(data, size);
    const std::string row(fuzz::nextPart(rest));
    const std::string entry(fuzz::nextPart(rest));
    const std::string height(fuzz::nextPart(rest));

    AreaRow a = parseAreaRow(row);
    CHECK(std::isfinite(a.quantity));
    for (UnitClass units : {UnitClass::Linear, UnitClass::Count, UnitClass::Area}) {
        const double q = areaTakeoffQuantity(units, a.quantity, entry, height);
        CHECK(std::isfinite(q) && q == std::floor(q));
        const std::string written = areaRow(a.system, q, a.units);
        CHECK(written.size() >= 36 && written[34] != ' ' && written[35] == ' ');
        CHECK(areaRowQuantity(written) == q);
        CHECK(areaRowSystem(written) == a.system);
        AreaRow changed = a;
        changed.quantity = q;
        if (!a.blank) CHECK(parseAreaRow(areaRowText(changed)).quantity == q);
    }
    const std::string line = areaRowText(a);
    CHECK(isBlank(row) ? line.empty() : line == row);
    CHECK(areaRowText(parseAreaRow(line)) == line);
    CHECK(findAreaRow({a}, a.system) == findSystemRow(std::vector<std::string>{row}, a.system));

    RoomRow r = parseRoomRow(row);
    CHECK(std::isfinite(r.quantity));
    // A room's line as the open project holds it is written back as read.
    CHECK(roomLineText(parseRoomLine(row)) == row);
    for (UnitClass units : {UnitClass::Linear, UnitClass::Count, UnitClass::Area}) {
        const double q = roomTakeoffQuantity(units, r.quantity, entry, height);
        CHECK(std::isfinite(q));
        const std::string text = roomQuantityText(q);
        CHECK(text.size() <= kRoomQuantityColumns && plainNumber(text));
        const std::string written = roomRow(r.system, r.surface, text, r.units);
        CHECK(written.size() >= 47 && written[20] == ' ' && written[31] == ' ' && written[46] == ' ');
        CHECK(parseRoomRow(written).quantityText == text);
    }
    (void)lengthsEntry(entry);
    (void)heightLengthsEntry(height, entry);
    (void)isWidthSurface(r.surface);
    (void)findSystemRow({row, entry, height}, r.system);
    const std::string next = nextAutoRoomName(row);
    CHECK(next.size() <= std::max<std::size_t>(row.size(), 2));
    return 0;
}
