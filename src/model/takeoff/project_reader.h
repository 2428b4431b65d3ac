#pragma once
// The open project's files as the reports read them: the area and room
// lists, each area's and room's rows, the bottom-line items, the adjustment,
// the project's systems and its markups. The reader knows which project it
// reads (the document sets it when a project opens) and makes its folder
// once; every file's path is made from that folder, so no report builds a
// path of its own.
//
// What is made of each file is kept with the file's version (its size and
// the times of its last change, see platform/files/read_cache.h): a report
// made again reads only the files changed since, and a file the document has
// just written (an area's or a room's rows) is not read again at all.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/read_cache.h"
#include "model/pricing/markups.h"
#include "model/pricing/system_file.h"
#include "model/takeoff/adjustment.h"
#include "model/takeoff/takeoff_files.h"

namespace brevan::takeoff {

// A room's rows, as the room finish schedule shows them (readRoomFile, in
// room_files.h): the height is not a row. The code of the step that failed:
// the room's file could not be opened (then no rows), or a read after it.
struct RoomRows {
    std::vector<std::string> rows;
    ErrorCode code = files::kOk;
};

// A room file's rows as the reports take them, from the file's bytes in
// memory (as a room file read from disk gives them).
RoomRows parseRoomRows(std::string_view bytes);

// Where a reader takes the project's files from, when not from the disk: the
// bytes of each file by the path the project's folder makes for it (a check
// that reads a project a thousand times a second holds its files in memory).
class FileSource {
public:
    virtual ~FileSource() = default;
    // The file's bytes; none when there is no such file.
    virtual std::optional<std::string_view> bytes(const std::string& path) const = 0;
};

class ProjectReader {
public:
    ProjectReader() = default;
    ProjectReader(std::string dataFolder, std::string id) { setProject(std::move(dataFolder), std::move(id)); }
    ProjectReader(const ProjectReader&) = delete;
    ProjectReader& operator=(const ProjectReader&) = delete;

    // The project read: its data folder (ending in a separator) and its
    // identifier ("" none). What was kept of another project goes.
    void setProject(std::string dataFolder, std::string id);
    const std::string& dataFolder() const { return dataFolder_; }
    const std::string& id() const { return id_; }
    // The files are read from `source` from now on (none: from the disk,
    // as they are by default), and what was kept of the files read before
    // goes. A file the source does not hold is missing. What is made of a
    // source's file is kept until the source is set again: its files are
    // taken not to change meanwhile.
    void readFrom(std::shared_ptr<const FileSource> source);

    // "ATOs/Areas.brevan": the first line of each pair.
    std::shared_ptr<const ListLoad> areas();
    // An area's rows, whole lines, blanks kept.
    std::shared_ptr<const ListLoad> areaRows(std::string_view area);
    // The file an area's rows are in, as found on disk ("" for a name that
    // cannot name a file): two names may reach the same file.
    std::string areaFile(std::string_view area) const;
    // "Rooms/Rooms.brevan": the first line of each pair.
    std::shared_ptr<const ListLoad> rooms();
    std::shared_ptr<const RoomRows> roomRows(std::string_view room);
    // The rows of every room (area) named, in the order named, as roomRows
    // (areaRows) gives them one by one: the files are looked up and read on
    // several threads at once.
    std::vector<std::shared_ptr<const RoomRows>> allRoomRows(const std::vector<std::string>& rooms);
    std::vector<std::shared_ptr<const ListLoad>> allAreaRows(const std::vector<std::string>& areas);
    // "oItems.brevan": each line whole, its outer blanks dropped.
    std::shared_ptr<const ListLoad> items();
    // "Adjustment.brevan": its first value.
    std::shared_ptr<const AdjustmentLoad> adjustment();
    // The project's copy of a system (never the library's); none when it
    // cannot be read.
    std::shared_ptr<const std::optional<pricing::SystemData>> system(std::string_view name);
    // The project's markups, or the data folder's (see pricing::loadMarkups):
    // false when neither could be read, the markups then as they were.
    bool markups(pricing::Markups& markups);
    // The systems named, in the order named, as system() gives them one by
    // one: the files are read on several threads at once.
    std::vector<std::shared_ptr<const std::optional<pricing::SystemData>>> allSystems(
        const std::vector<std::string>& names);

    // The document wrote these lines into an area's or a room's file (as
    // areaFileLines and roomFileLines make them): a report takes the rows
    // from here, without reading the file again, as long as the file stays
    // as written.
    void wroteArea(std::string_view area, const std::vector<std::string>& lines);
    void wroteRoom(std::string_view room, const std::vector<std::string>& lines);

    // How many files were read and made into rows, systems and so on since
    // the reader was made: a file taken from what was kept is not counted.
    std::size_t filesParsed() const { return parsed_; }

private:
    void forget();  // everything kept of the files read
    template <class T, class Read, class Parse>
    std::shared_ptr<const T> cached(files::ParseCache<T>& cache, const std::optional<std::string>& path, Read read,
                                    Parse parse);
    template <class T, class Path, class Read, class Parse>
    std::vector<std::shared_ptr<const T>> cachedAll(files::ParseCache<T>& cache, const std::vector<std::string>& names,
                                                    Path path, Read read, Parse parse);
    template <class T>
    void wrote(files::ParseCache<T>& cache, const std::optional<std::string>& path, std::shared_ptr<const T> value);

    std::string dataFolder_;
    std::string id_;
    std::shared_ptr<const FileSource> source_;  // none: the disk
    std::optional<ProjectFolder> folder_;       // none without a project
    // A file of the project's folder; none without a project.
    template <class Path>
    std::optional<std::string> inFolder(Path path) const;
    files::ParseCache<ListLoad> areaLists_, areaRows_, roomLists_, items_;
    files::ParseCache<RoomRows> rooms_;
    files::ParseCache<AdjustmentLoad> adjustments_;
    files::ParseCache<std::optional<pricing::SystemData>> systems_;
    // The markups with the versions of the two files they may come from.
    struct KeptMarkups {
        files::FileVersion project, data;
        bool read = false;
        pricing::Markups markups;
    };
    std::optional<KeptMarkups> markups_;
    std::size_t parsed_ = 0;
};

}  // namespace brevan::takeoff
