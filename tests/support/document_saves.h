#pragma once
// An area's rows or a room's lines saved through the open project the way
// the takeoff windows save them: the area (room) opened, then every row
// (line) replaced at once, as a paste does. A blank row is Insert System's
// blank row; an empty room line is a place kept open (no line of the file).
#include <string>
#include <string_view>
#include <vector>

#include "model/project/project_document.h"
#include "model/takeoff/takeoff_lines.h"

namespace brevan::testing {

inline project::Saved saveAreaRows(project::Document& document, std::string_view area,
                                   const std::vector<std::string>& rows) {
    std::vector<takeoff::AreaRow> parsed;
    parsed.reserve(rows.size());
    for (const std::string& row : rows)
        parsed.push_back(row.find_first_not_of(" \t") == std::string::npos ? takeoff::blankAreaRow()
                                                                           : takeoff::parseAreaRow(row));
    document.area().open(area);
    return document.area().replaceRows(parsed);
}

inline project::Saved saveRoomLines(project::Document& document, std::string_view room, std::string_view height,
                                    const std::vector<std::string>& rows) {
    document.room().open(room);
    return document.room().replaceLines(takeoff::parseRoomLines(rows), height);
}

}  // namespace brevan::testing
