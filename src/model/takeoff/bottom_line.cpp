/*
 * Builds the paths of the project's item lines and the data folder's known item names, and reads
 * or changes both through the shared list-file helpers. Project lines are read whole so their
 * columns survive. itemLine makes an item line, itemLineName and itemLinePrice split one by
 * column, and findItemLine and putItemLine match lines by the name part.
 */
#include "model/takeoff/bottom_line.h"

#include "common/money.h"
#include "common/text.h"

namespace brevan::takeoff {

std::string knownItemsPath(std::string_view dataPath) { return dataFolderFile(dataPath, "Items.brevan"); }

std::string projectItemsPath(const ProjectFolder& folder) { return projectFile(folder, "oItems.brevan"); }

ListLoad readKnownItems(std::string_view dataPath) {
    return readListFile(knownItemsPath(dataPath), ListReading::TrimmedLines);
}

ListLoad readProjectItems(const ProjectFolder& folder) {
    return readListFile(projectItemsPath(folder), ListReading::Lines);
}

files::ListUpdate changeKnownItems(std::string_view dataPath, const std::vector<std::string>& base,
                                   const std::vector<std::string>& mine) {
    return changeListFile(knownItemsPath(dataPath), ListReading::TrimmedLines, base, mine);
}

files::ListUpdate changeProjectItems(const ProjectFolder& folder, const std::vector<std::string>& base,
                                     const std::vector<std::string>& mine) {
    return changeListFile(projectItemsPath(folder), ListReading::Lines, base, mine);
}

std::string itemPriceText(std::string_view typed) { return moneyTextOf(typed); }

std::string itemLine(std::string_view name, std::string_view price) {
    std::string line = trimmed(name);
    const std::size_t used = line.size() + price.size();
    // Example: "Permit" and "125.00" use 12 columns, so 18 blanks follow and the line is 30 long.
    // A 13-character price beside a 14-character name fails the second test and gets 7 blanks, so
    // it starts at column 22.
    if (used <= kItemLineWidth && price.size() <= kItemLineWidth - kItemNameColumns) {
        line.append(kItemLineWidth - used, ' ');
    } else {
        // A price that cannot end in column 30 without reaching into the
        // name's 20 columns ends the line after them and a blank, so that a
        // reader of columns 21 on and a reader of the line's end both find it.
        line.append(line.size() < kItemNameColumns ? kItemNameColumns + 1 - line.size() : 1, ' ');
    }
    line += price;
    return line;
}

std::string itemLineName(std::string_view line) { return trimmed(leftOf(line, kItemNameColumns)); }

std::string itemLinePrice(std::string_view line) {
    // A line no longer than the name's 20 columns holds no price and answers empty.
    return line.size() > kItemNameColumns ? trimmed(line.substr(kItemNameColumns)) : std::string();
}

std::optional<std::size_t> findItemLine(const std::vector<std::string>& lines, std::string_view name) {
    const std::string wanted = trimmed(name);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (itemLineName(lines[i]) == wanted) return i;
    return std::nullopt;
}

std::size_t putItemLine(std::vector<std::string>& lines, std::string_view name, std::string_view price) {
    std::string line = itemLine(name, price);
    // An existing line is overwritten in place so the items keep their order; only a new name goes
    // at the end.
    if (std::optional<std::size_t> at = findItemLine(lines, name)) {
        lines[*at] = std::move(line);
        return *at;
    }
    lines.push_back(std::move(line));
    return lines.size() - 1;
}

bool addKnownItem(std::vector<std::string>& names, std::string_view name) {
    // The comparison is exact against the stored entries, so a name that differs only by blanks
    // counts as new. A duplicate leaves the list untouched.
    for (const std::string& n : names)
        if (n == name) return false;
    std::string added(1, ' ');
    added.append(name);
    names.push_back(std::move(added));
    return true;
}

}  // namespace brevan::takeoff
