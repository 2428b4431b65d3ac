// The open and save dialogs on Qt: a client shows the real file dialog through
// the library and reads the chosen file back.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PlotikBase.h"
#include "plotik/dispatch.h"
#include "plotik/registry.h"
#include "plotik_qt.h"

namespace {

using namespace plotik;

class QtFileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the trailing XXXXXX in place, so the pattern must be a writable array
    // rather than a string literal; every later path is built on the directory it returns.
    char pattern[] = "/tmp/plotikqtfd-XXXXXX";
    root_ = ::mkdtemp(pattern);
    ::unsetenv("PLOTIK_REGISTRY");
    // Registration writes into a registry file inside the temporary directory, which TearDown
    // deletes with everything else.
    SetRegistryPath(root_ + "/registry.reg");
    std::string lib = std::string(PLOTIKBASE_DIR) + "/libPlotikBase.so";
    // RTLD_NOW resolves every symbol at load time, so a broken library fails this assertion
    // instead of failing later in a test.
    void* module = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto registerServer = reinterpret_cast<plotikbase::DllRegisterServerFn>(::dlsym(module, "DllRegisterServer"));
    // Registration comes before the object is created by name at the end of SetUp.
    ASSERT_EQ(registerServer(), S_OK);
    std::filesystem::create_directories(root_ + "/Plans");
    // Plans holds one file that matches the first filter pattern, *.pdf, and one that does not.
    std::ofstream(root_ + "/Plans/plan.pdf") << "%PDF";
    std::ofstream(root_ + "/Plans/notes.txt") << "x";
    dialog_ = CreateObject(u"PlotikBase.CCommonDialog");
  }
  void TearDown() override {
    // The object is released before the registry path is cleared and its directory removed.
    dialog_.Reset();
    SetRegistryPath("");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Once the real dialog is up, does what the user would, then presses OK or Cancel.
  void WhenUp(std::function<void(QFileDialog*)> user) {
    // The timer lives on the heap because WhenUp returns at once, and the blocking Show call runs
    // the event loop in which it fires every 20 ms; once it finds a visible dialog it stops and
    // schedules its own deletion.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, user] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (d && d->isVisible()) {
          poll->stop();
          poll->deleteLater();
          user(d);
          return;
        }
      }
    });
    poll->start(20);
  }
  std::u16string U(const std::string& s) { return Utf8ToUtf16(s); }

  std::string root_;
  qt::QtBackend backend_;
  ComPtr<IDispatch> dialog_;
};

TEST_F(QtFileDialogs, TheRealOpenDialogReturnsTheChosenFile) {
  // The filter string alternates description and pattern, so the first pair is expected to appear
  // in Qt as "Plans (*.pdf)".
  PutProperty(dialog_.Get(), u"Filter", Variant::String(u"Plans|*.pdf|All files|*"));
  PutProperty(dialog_.Get(), u"InitDir", Variant::String(U(root_ + "/Plans")));
  PutProperty(dialog_.Get(), u"DialogTitle", Variant::String(u"Open a plan"));
  PutProperty(dialog_.Get(), u"HookEvents", Variant::Bool(true));
  std::vector<std::u16string> validated;
  ComPtr<IDispatch> sink = MakeEventSink(plotikbase::DIID___CCommonDialog, [&](DISPID id, std::vector<VARIANT*>& a) {
    if (id == plotikbase::dispid::CommonDialogEvent_FileValidate) validated.push_back(Variant(*a[0]).ToString());
  });
  ConnectEvents(dialog_.Get(), plotikbase::DIID___CCommonDialog, sink.Get());
  QString title, filter;
  WhenUp([&](QFileDialog* d) {
    title = d->windowTitle();
    filter = d->selectedNameFilter();
    d->selectFile(QString::fromStdString(root_ + "/Plans/plan.pdf"));
    static_cast<QDialog*>(d)->accept();
  });
  // The callback given to WhenUp runs inside this call; OK makes it return true.
  EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowOpen").ToBool());
  EXPECT_EQ(title, "Open a plan");
  EXPECT_EQ(filter, "Plans (*.pdf)");
  EXPECT_EQ(GetProperty(dialog_.Get(), u"FileName").ToString(), U(root_ + "/Plans/plan.pdf"));
  EXPECT_EQ(GetProperty(dialog_.Get(), u"FileTitle").ToString(), u"plan.pdf");
  // "/Plans/" is 7 characters, so the offset is where "plan.pdf" starts; for a 22-character root
  // that is 29.
  EXPECT_EQ(GetProperty(dialog_.Get(), u"FileOffset").ToLong(), int32_t(root_.size() + 7));
  // The index counts filter pairs from 1, and the first pair was selected.
  EXPECT_EQ(GetProperty(dialog_.Get(), u"FilterIndex").ToLong(), 1);
  EXPECT_EQ(validated, std::vector<std::u16string>{U(root_ + "/Plans/plan.pdf")});
}

TEST_F(QtFileDialogs, CancelAndTheHelpButton) {
  PutProperty(dialog_.Get(), u"Flags", Variant::Long(0x10));  // show help
  bool helpShown = false;
  WhenUp([&](QFileDialog* d) {
    // The help button is found by its object name alone.
    helpShown = d->findChild<QPushButton*>("plotikHelpButton") != nullptr;
    d->reject();
  });
  // Cancel makes ShowSave return false and leaves FileName empty.
  EXPECT_FALSE(CallMethod(dialog_.Get(), u"ShowSave").ToBool());
  EXPECT_TRUE(helpShown) << "Qt's dialog gets the help button the flags ask for";
  EXPECT_EQ(GetProperty(dialog_.Get(), u"FileName").ToString(), u"");
}

}  // namespace
