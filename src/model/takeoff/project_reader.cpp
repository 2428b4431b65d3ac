#include "model/takeoff/project_reader.h"

#include <algorithm>
#include <unordered_map>

#include "common/data_paths.h"
#include "common/parallel.h"
#include "platform/files/paths.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/bottom_line.h"
#include "model/takeoff/room_files.h"

namespace brevan::takeoff {

namespace {

// A room's rows as the room file's one reading gives them.
RoomRows rowsOf(RoomLoad read) {
    RoomRows out;
    out.code = read.code;
    if (read.room) out.rows = std::move(read.room->rows);
    return out;
}

RoomRows readRoomRows(const std::optional<std::string>& path) { return rowsOf(readRoomFile(path)); }

// What a file held in memory reads as, none when it is missing (as a
// missing file on disk reads: nothing, and the code of a file not found).
auto listParse(ListReading how) {
    return [how](std::optional<std::string_view> bytes) {
        if (bytes) return parseListFile(*bytes, how);
        ListLoad missing;
        missing.openCode = files::kFileNotFound;
        return missing;
    };
}
RoomRows roomRowsParse(std::optional<std::string_view> bytes) {
    if (bytes) return parseRoomRows(*bytes);
    RoomRows missing;
    missing.code = files::kFileNotFound;
    return missing;
}
AdjustmentLoad adjustmentParse(std::optional<std::string_view> bytes) {
    if (bytes) return parseAdjustment(*bytes);
    AdjustmentLoad missing;
    missing.code = files::kFileNotFound;
    return missing;
}
std::optional<pricing::SystemData> systemParse(std::optional<std::string_view> bytes) {
    if (bytes) return pricing::parseSystemFile(*bytes);
    return std::nullopt;
}

// The one version every file of a source has while it is read.
files::FileVersion heldVersion() {
    files::FileVersion v;
    v.exists = true;
    v.settled = true;
    return v;
}

bool holdsLineEnd(std::string_view line) { return line.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

RoomRows parseRoomRows(std::string_view bytes) { return rowsOf(parseRoomFile(bytes)); }

void ProjectReader::setProject(std::string dataFolder, std::string id) {
    if (dataFolder == dataFolder_ && id == id_) return;
    dataFolder_ = std::move(dataFolder);
    id_ = std::move(id);
    folder_ = projectFolderOf(dataFolder_, id_);
    forget();
}

void ProjectReader::readFrom(std::shared_ptr<const FileSource> source) {
    source_ = std::move(source);
    forget();
}

void ProjectReader::forget() {
    for (files::ParseCache<ListLoad>* cache : {&areaLists_, &areaRows_, &roomLists_, &items_}) cache->clear();
    rooms_.clear();
    adjustments_.clear();
    systems_.clear();
    markups_.reset();
}

template <class Path>
std::optional<std::string> ProjectReader::inFolder(Path path) const {
    if (!folder_) return std::nullopt;
    return path(*folder_);
}

template <class T, class Read, class Parse>
std::shared_ptr<const T> ProjectReader::cached(files::ParseCache<T>& cache, const std::optional<std::string>& path,
                                               Read read, Parse parse) {
    if (!path) {
        ++parsed_;
        return std::make_shared<const T>(read(path));
    }
    if (source_) {
        // What a source's file made is kept while the source is read (its
        // files do not change meanwhile); parse takes none for a file the
        // source does not hold.
        const files::FileVersion held = heldVersion();
        if (std::shared_ptr<const T> kept = cache.find(*path, held)) return kept;
        ++parsed_;
        auto value = std::make_shared<const T>(parse(source_->bytes(*path)));
        cache.keep(*path, held, value);
        return value;
    }
    // The look-up made here serves the read too.
    const files::LookedUpFile file(*path);
    if (std::shared_ptr<const T> kept = cache.find(file.resolved(), file.version())) return kept;
    auto value = std::make_shared<const T>(read(path));
    ++parsed_;
    cache.keep(file.resolved(), file.version(), value);
    return value;
}

template <class T, class Path, class Read, class Parse>
std::vector<std::shared_ptr<const T>> ProjectReader::cachedAll(files::ParseCache<T>& cache,
                                                               const std::vector<std::string>& names, Path path,
                                                               Read read, Parse parse) {
    if (source_) {
        std::vector<std::shared_ptr<const T>> values;
        values.reserve(names.size());
        for (const std::string& name : names)
            values.push_back(
                cached(cache, inFolder([&](const ProjectFolder& f) { return path(f, name); }), read, parse));
        return values;
    }
    // Each file is looked up, and read when what was kept of it no longer
    // holds, on a thread of its block; what was read is kept afterwards, here
    // (the cache is only looked into meanwhile).
    struct Found {
        std::shared_ptr<const T> value;
        std::string resolved;
        files::FileVersion version;
        bool fresh = false;  // read now, not taken from what was kept
    };
    // A name named again takes what its first naming found.
    std::vector<std::size_t> first(names.size());
    {
        std::unordered_map<std::string_view, std::size_t> seen;
        seen.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) first[i] = seen.try_emplace(names[i], i).first->second;
    }
    std::vector<Found> found(names.size());
    forEachBlock(names.size(), 64, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (first[i] != i) continue;
            const std::optional<std::string> file = inFolder([&](const ProjectFolder& f) { return path(f, names[i]); });
            Found& out = found[i];
            if (!file) {
                out.value = std::make_shared<const T>(read(file));
                out.fresh = true;
                continue;
            }
            const files::LookedUpFile lookUp(*file);
            out.value = cache.find(lookUp.resolved(), lookUp.version());
            if (out.value) continue;
            out.value = std::make_shared<const T>(read(file));
            out.fresh = true;
            out.resolved = lookUp.resolved();
            out.version = lookUp.version();
        }
    });
    std::vector<std::shared_ptr<const T>> values;
    values.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        Found& f = found[i];
        if (f.fresh) {
            ++parsed_;
            if (!f.resolved.empty()) cache.keep(f.resolved, f.version, f.value);
        }
        values.push_back(first[i] == i ? f.value : values[first[i]]);
    }
    return values;
}

template <class T>
void ProjectReader::wrote(files::ParseCache<T>& cache, const std::optional<std::string>& path,
                          std::shared_ptr<const T> value) {
    if (!path || source_) return;
    std::string resolved;
    files::FileVersion version = files::fileVersion(*path, &resolved);
    // The document wrote this version itself, a moment ago: its times need
    // not settle to tell a later change (any later save is a new file).
    version.settled = true;
    cache.keep(resolved, version, std::move(value));
}

std::shared_ptr<const ListLoad> ProjectReader::areas() {
    return cached(
        areaLists_, inFolder([](const ProjectFolder& f) { return areasListPath(f); }),
        [](const std::optional<std::string>& path) { return readListFile(path, ListReading::Pairs); },
        listParse(ListReading::Pairs));
}

std::shared_ptr<const ListLoad> ProjectReader::areaRows(std::string_view area) {
    return cached(
        areaRows_, inFolder([area](const ProjectFolder& f) { return areaFilePath(f, area); }),
        [](const std::optional<std::string>& path) { return readListFile(path, ListReading::Lines); },
        listParse(ListReading::Lines));
}

std::string ProjectReader::areaFile(std::string_view area) const {
    const std::optional<std::string> path = inFolder([area](const ProjectFolder& f) { return areaFilePath(f, area); });
    if (!path) return std::string();
    return source_ ? *path : files::resolvePath(*path);
}

std::shared_ptr<const ListLoad> ProjectReader::rooms() {
    return cached(
        roomLists_, inFolder([](const ProjectFolder& f) { return roomsListPath(f); }),
        [](const std::optional<std::string>& path) { return readListFile(path, ListReading::Pairs); },
        listParse(ListReading::Pairs));
}

std::shared_ptr<const RoomRows> ProjectReader::roomRows(std::string_view room) {
    return cached(rooms_, inFolder([room](const ProjectFolder& f) { return roomFilePath(f, room); }), readRoomRows,
                  roomRowsParse);
}

std::vector<std::shared_ptr<const RoomRows>> ProjectReader::allRoomRows(const std::vector<std::string>& rooms) {
    return cachedAll(
        rooms_, rooms, [](const ProjectFolder& f, const std::string& room) { return roomFilePath(f, room); },
        readRoomRows, roomRowsParse);
}

std::vector<std::shared_ptr<const ListLoad>> ProjectReader::allAreaRows(const std::vector<std::string>& areas) {
    return cachedAll(
        areaRows_, areas, [](const ProjectFolder& f, const std::string& area) { return areaFilePath(f, area); },
        [](const std::optional<std::string>& path) { return readListFile(path, ListReading::Lines); },
        listParse(ListReading::Lines));
}

std::shared_ptr<const ListLoad> ProjectReader::items() {
    return cached(
        items_, inFolder([](const ProjectFolder& f) { return projectItemsPath(f); }),
        [](const std::optional<std::string>& path) { return readListFile(path, ListReading::TrimmedLines); },
        listParse(ListReading::TrimmedLines));
}

std::shared_ptr<const AdjustmentLoad> ProjectReader::adjustment() {
    return cached(adjustments_, inFolder([](const ProjectFolder& f) { return adjustmentPath(f); }), readAdjustmentFile,
                  adjustmentParse);
}

std::shared_ptr<const std::optional<pricing::SystemData>> ProjectReader::system(std::string_view name) {
    return cached(
        systems_, inFolder([name](const ProjectFolder& f) { return pricing::systemInProject(f.path, name); }),
        [](const std::optional<std::string>& path) {
            return path ? pricing::readSystemFile(*path) : std::optional<pricing::SystemData>();
        },
        systemParse);
}

std::vector<std::shared_ptr<const std::optional<pricing::SystemData>>> ProjectReader::allSystems(
    const std::vector<std::string>& names) {
    return cachedAll(
        systems_, names,
        [](const ProjectFolder& f, const std::string& name) { return pricing::systemInProject(f.path, name); },
        [](const std::optional<std::string>& path) {
            return path ? pricing::readSystemFile(*path) : std::optional<pricing::SystemData>();
        },
        systemParse);
}

bool ProjectReader::markups(pricing::Markups& markups) {
    if (source_) {
        // (kept, as every file of a source is, while the source is read)
        if (!markups_) {
            ++parsed_;
            KeptMarkups kept{heldVersion(), heldVersion(), false, {}};
            std::optional<std::string_view> bytes;
            if (folder_) bytes = source_->bytes(pricing::markupsPath(dataFolder_, folder_));
            if (!bytes) bytes = source_->bytes(dataFile(dataFolder_, "Markups.brevan"));
            if (bytes) pricing::parseMarkups(*bytes, kept.markups);
            kept.read = bytes.has_value();
            markups_ = std::move(kept);
        }
        if (markups_->read) markups = markups_->markups;
        return markups_->read;
    }
    // The project's file when it can be read, else the data folder's: what
    // was read stands while neither file changes.
    const files::FileVersion project = files::fileVersion(pricing::markupsPath(dataFolder_, folder_));
    const files::FileVersion data = files::fileVersion(dataFile(dataFolder_, "Markups.brevan"));
    auto unchanged = [](const files::FileVersion& was, const files::FileVersion& now) {
        return was.sameAs(now) && (!was.exists || was.settled);
    };
    if (markups_ && unchanged(markups_->project, project) && unchanged(markups_->data, data)) {
        if (markups_->read) markups = markups_->markups;
        return markups_->read;
    }
    ++parsed_;
    KeptMarkups kept{project, data, false, {}};
    kept.read = pricing::loadMarkups(dataFolder_, folder_, kept.markups);
    const bool read = kept.read;
    if (read) markups = kept.markups;
    if ((!project.exists || project.cacheable()) && (!data.exists || data.cacheable()))
        markups_ = std::move(kept);
    else
        markups_.reset();
    return read;
}

void ProjectReader::wroteArea(std::string_view area, const std::vector<std::string>& lines) {
    // Read back as whole lines, each line is one row as written, unless a
    // line holds a line end of its own.
    const std::optional<std::string> path = inFolder([area](const ProjectFolder& f) { return areaFilePath(f, area); });
    if (std::any_of(lines.begin(), lines.end(), holdsLineEnd)) return;
    auto rows = std::make_shared<ListLoad>();
    rows->entries = lines;
    wrote<ListLoad>(areaRows_, path, std::move(rows));
}

void ProjectReader::wroteRoom(std::string_view room, const std::vector<std::string>& lines) {
    // A height that leaves a row of its line reads differently from what
    // was handed over as the height: such a file is read again.
    const std::optional<std::string> path = inFolder([room](const ProjectFolder& f) { return roomFilePath(f, room); });
    if (lines.empty() || !heightReadsWhole(lines.front()) || std::any_of(lines.begin() + 1, lines.end(), holdsLineEnd))
        return;
    auto rows = std::make_shared<RoomRows>();
    rows->rows = roomFileOf(lines).rows;
    wrote<RoomRows>(rooms_, path, std::move(rows));
}

}  // namespace brevan::takeoff
