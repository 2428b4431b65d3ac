#pragma once
// A plan as the viewer keeps it apart from any screen: its pages (size and
// turn, in points), the estimator's marks on them (measured lines and count
// marks, in the page's own PDF coordinates), measuring in paper units, and
// saving the marks into the PDF as line and circle annotations.
//
// A save appends the new annotations, their appearances and the pages whose
// annotation list changed to a copy of the plan as an incremental update, so
// the time it takes does not grow with the plan. The copy is written beside
// the target and renamed over it: the file being read is never written.
// Marks saved earlier carry the name "Brevan-Mark-<n>" and are read back
// when the plan opens, so the last of them can still be removed.
//
// Several copies of the program may mark one plan. A save holds the plan's
// lock (see plan_lock.h) while it writes, and first looks at the file it is
// to write: when that has grown from the plan this document read (another
// copy saved its marks), it is read again and this document's new marks are
// added after its own; a file that vanished is written anew from the plan
// in memory; a different file put in its place is not added to.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPDF;

namespace brevan::viewer {

struct PagePoint {
    double x = 0, y = 0;
};

// One page: its crop box in PDF coordinates and the quarter turn it is
// shown at. "Shown" coordinates are points from the top-left corner of the
// page as it appears on screen.
struct PageGeometry {
    double x0 = 0, y0 = 0, x1 = 612, y1 = 792;
    int rotate = 0;  // 0, 90, 180 or 270
    double shownWidth() const { return (rotate % 180 == 0) ? x1 - x0 : y1 - y0; }
    double shownHeight() const { return (rotate % 180 == 0) ? y1 - y0 : x1 - x0; }
    PagePoint toPdf(PagePoint shown) const;
    PagePoint toShown(PagePoint pdf) const;
};

enum class MarkKind { Line, Count };

struct Mark {
    MarkKind kind = MarkKind::Line;
    int page = 0;            // 0-based
    PagePoint a, b;          // a line's ends; a count mark's centre in a
    double radius = 0;       // count marks
    unsigned rgb = 0;        // red in the low byte
    double width = 1;        // line width in points
    long long sequence = 0;  // order of setting, across pages
    int savedObject = 0;     // the annotation's object in the file read (0: new)
    int savedGeneration = 0;
};

// A paper length in points in the unit of a unit system: inches (0),
// centimetres (1) or millimetres (2).
double paperLength(double points, int unitSystem);

// The program's own marks are the line (/Line) and circle (/Circle)
// annotations named (/NM) "Brevan-Mark-<n>": a plan is read with those as its
// marks, which the view draws itself, and every other annotation is the
// plan's own, kept as it is and drawn with the page. The mark's number n
// (its order of setting) by its name; -1 for the name of no mark.
long long markSequence(std::string_view name);

class PlanDocument {
public:
    PlanDocument();
    ~PlanDocument();
    PlanDocument(const PlanDocument&) = delete;
    PlanDocument& operator=(const PlanDocument&) = delete;

    // Reads a plan's pages and saved marks. False, with a message for the
    // user in error, when it is no readable PDF; the document then holds
    // what it held before.
    bool open(const std::string& path, std::string& error);
    // The same from bytes in memory (the name is only for messages).
    bool openBytes(std::string_view bytes, const std::string& name, std::string& error);

    const std::string& path() const { return path_; }
    bool isOpen() const { return !pages_.empty(); }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const PageGeometry& page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    const std::vector<Mark>& marks() const { return marks_; }
    // Marks changed since the plan was read or last saved.
    bool modified() const { return modified_; }
    // The document is the plan as it was read from its file, unchanged and
    // never saved since, and the file is as it was then: reading it again
    // would give this document.
    bool asRead() const;

    // New marks, in PDF coordinates of a page.
    const Mark& addLine(int page, PagePoint a, PagePoint b, unsigned rgb, double width);
    const Mark& addCount(int page, PagePoint centre, double radius, unsigned rgb);
    // Removes the mark set last, saved or not; false when there is none.
    bool removeLastMark();
    // Count marks set after the mark of a sequence number.
    int countMarksAfter(long long sequence) const;
    long long lastSequence() const;

    // Writes the plan with its marks to target (see above). False, with a
    // message for the user in error, when it could not be written; the old
    // target is then as it was.
    bool saveAs(const std::string& target, std::string& error);
    // What the last save that worked has to tell the user ("" for nothing):
    // the file it wrote had been replaced by another since it was read.
    const std::string& saveNotice() const { return notice_; }
    // The plan had to be repaired when it was read (a damaged
    // cross-reference table): it is saved whole.
    bool repaired() const { return repaired_; }

    // How long a save waits for another copy's save of the same plan.
    static void setLockTimeoutForTests(int milliseconds);

    // What a file on disk was when it was read: its identity, size and
    // change time, and its first and last bytes (to tell a file that grew
    // from it by appended updates).
    struct Stamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        long long size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp& o) const {
            return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
                   seconds == o.seconds && nanoseconds == o.nanoseconds;
        }
        bool operator!=(const Stamp& o) const { return !(*this == o); }
    };

private:
    bool load(std::unique_ptr<QPDF> pdf, const std::string& path, std::string& error);
    // The file at path is the plan this document read, or one grown from it
    // by appended updates.
    bool grewFromRead(const std::string& path, const Stamp& now) const;
    // Reads path (grown from the plan read) again and puts this document's
    // changes after the marks it holds.
    bool rebaseOn(const std::string& path, std::string& error);
    // Writes the plan whole into fd.
    bool writeWhole(int fd);
    // The marked copy at path is one of this document's plan (its trailer
    // names the same plan), written whole by another copy of the program.
    bool sameMarkedPlan(const std::string& path) const;
    // Names the plan this document's marked copies come from.
    void markPlan();
    // Cuts off the partial update a save killed midway left at the end of
    // the file (under the plan's lock); stamp follows.
    static void cutPartialUpdate(const std::string& path, Stamp& stamp);
    // Appends the update to the file read, in place.
    bool appendInPlace(const std::string& update);
    std::string incrementalUpdate(std::size_t sourceSize, long long prev, long long updates, long long base,
                                  const std::vector<int>& pages, const std::vector<std::pair<int, int>>& objects,
                                  long long& size);
    bool applyChanges(std::vector<int>& changedPages, std::vector<std::pair<int, int>>& newObjects);

    std::string path_;
    std::unique_ptr<QPDF> pdf_;
    std::string memory_;  // the bytes of a document read from memory
    std::vector<PageGeometry> pages_;
    std::vector<Mark> marks_;
    struct Removed {
        int page, object, generation;
        long long sequence;
    };
    std::vector<Removed> removed_;
    bool modified_ = false;
    bool asRead_ = false;  // read from path_ and not changed or saved since
    bool repaired_ = false;
    Stamp read_;
    std::string head_, tail_;  // the first and last bytes of the plan read
    std::string planMark_;     // the plan the marked copies come from
    std::string notice_;

    // The steps of saveAs, under the plan's lock. What is on disk at target
    // decides what the save builds on: the marks another copy saved there
    // are read first, or the copy is to be written whole (whole). False when
    // the save cannot go on.
    bool followMarksOnDisk(const std::string& target, bool ontoRead, bool& whole);
    // Writes the copy one of three ways: an update appended in place, the
    // plan read and an update, or the plan written whole. False when it
    // could not be written (target is then as it was).
    bool writeSaved(const std::string& target, bool whole);
    bool appendUpdateInPlace(const std::string& update, long long size, long long updates, long long base);
    // The plan written whole into fd (the file at path), read back whole.
    bool writeWholeChecked(int fd, const std::string& path);
    // The copy written is the document read from now on, with its marks.
    void readSavedCopy(const std::string& target);
    // The plan read again, with the marks held before the save that failed.
    void putBackAfterFailedSave(std::vector<Mark> marks, std::vector<Removed> removed);
};

}  // namespace brevan::viewer
