// Folder and file lists, and file patterns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/forms/user.h"

namespace brevan {
namespace {

namespace fs = std::filesystem;

// Dir1's Change handler points File1 at the new folder, so one setPath on Dir1 moves both
// counters.
class Browser : public forms::Window {
public:
    Browser() : Window("Browser") {
        Dir1.onChange = [this] {
            ++dirChanges;
            File1.setPath(Dir1.path());
        };
        File1.onPathChange = [this] { ++pathChanges; };
        // Set in the constructor, so the very first listing already holds only matching files.
        File1.setPattern("*.pdf");
    }
    forms::Frame Frame1{*this, "Frame1"};
    forms::DriveListBox Drive1{Frame1, "Drive1"};
    forms::DirListBox Dir1{Frame1, "Dir1"};
    forms::FileListBox File1{Frame1, "File1"};
    int dirChanges = 0, pathChanges = 0;
};

TEST(FileLists, SettingTheFolderMovesTheFileListAndListsMatchingFiles) {
    fs::path root = fs::temp_directory_path() / "brevan_forms_lists";
    fs::remove_all(root);
    fs::create_directories(root / "Plans" / "Sub");
    // Two PDF names that differ in case, plus a text file that the "*.pdf" pattern must leave out.
    for (const char* n : {"b.PDF", "a.pdf", "notes.txt"}) std::ofstream(root / "Plans" / n) << "x";

    forms::Runtime rt;
    Browser& b = forms::form<Browser>();
    EXPECT_TRUE(b.Dir1.setPath((root / "Plans").string()));
    // The trailing slash names the same folder, so Change is not raised again; the counters stay
    // at 1.
    EXPECT_TRUE(b.Dir1.setPath((root / "Plans").string() + "/"));  // same folder: no change
    EXPECT_EQ(b.dirChanges, 1);
    EXPECT_EQ(b.pathChanges, 1);
    ASSERT_EQ(b.File1.listCount(), 2);
    EXPECT_EQ(b.File1.list(0), "a.pdf");
    EXPECT_EQ(b.File1.list(1), "b.PDF");
    ASSERT_EQ(b.Dir1.listCount(), 1);
    EXPECT_EQ(b.Dir1.list(0), (root / "Plans" / "Sub").string());
    EXPECT_FALSE(b.Dir1.setPath((root / "missing").string()));

    // Negative indexes walk upward: -1 is the open folder and -2 its parent. ancestors() counts
    // the levels above, so -1 - up is "/" and one step past it gives "".
    EXPECT_EQ(b.Dir1.list(-1), (root / "Plans").string());
    EXPECT_EQ(b.Dir1.list(-2), root.string());
    int up = b.Dir1.ancestors();
    EXPECT_EQ(b.Dir1.list(-1 - up), "/");
    EXPECT_EQ(b.Dir1.list(-2 - up), "");

    b.show();
    // Sub holds no files, so File1 empties, and the open folder is now one level deeper.
    forms::user::doubleClickItem(b.Dir1, 0);
    EXPECT_EQ(b.Dir1.path(), (root / "Plans" / "Sub").string());
    EXPECT_EQ(b.File1.listCount(), 0);
    EXPECT_EQ(b.Dir1.ancestors(), up + 1);
    EXPECT_EQ(b.Drive1.drive(), "/");
    fs::remove_all(root);
}

TEST(FileLists, PatternsMatchWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"A101.PDF", "*.pdf", true},      {"A101.pdf", "*.txt;*.pdf", true}, {"readme", "*.*", true},
        {"A101.pdf.bak", "*.pdf", false}, {"ab.pdf", "?b.pdf", true},        {"abc.pdf", "?b.pdf", false},
    };
    // ? stands for exactly one character, so "abc.pdf" fails "?b.pdf". ';' separates alternative
    // patterns.
    for (const auto& c : cases)
        EXPECT_EQ(forms::matchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

}  // namespace
}  // namespace brevan
