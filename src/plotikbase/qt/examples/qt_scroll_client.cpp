// A Qt client of the library: a window whose child widget gets scroll bars
// from a PlotikBase.CScrollBars object, its label showing the vertical bar's
// value as the user scrolls. Built as an outside client builds it (the
// library's include folder alone on the include path) by the README's test.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "PlotikBase.h"
#include "plotik_qt.h"

int main(int argc, char** argv) {
    using namespace plotik;
    QApplication app(argc, argv);
    qt::QtBackend backend;  // the window seam on Qt, before any object of the library
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* position = new QLabel("0");
    auto* sheet = new QWidget;  // the child whose bars the object drives
    layout->addWidget(position);
    layout->addWidget(sheet, 1);

    const Variant vertical = Variant::Long(plotikbase::efsVertical);
    ComPtr<IDispatch> bars = CreateObject(u"PlotikBase.CScrollBars");
    CallMethod(bars.Get(), u"Create", {Variant::Long(backend.Handle(sheet))});
    PutProperty(bars.Get(), u"Orientation", Variant::Long(plotikbase::efsoVertical));
    PutProperty(bars.Get(), u"Enabled", Variant::Bool(true), {vertical});
    PutProperty(bars.Get(), u"LargeChange", Variant::Long(10), {vertical});
    PutProperty(bars.Get(), u"Max", Variant::Long(100), {vertical});
    ComPtr<IDispatch> events = MakeEventSink(plotikbase::DIID___CScrollBars, [&](DISPID id, std::vector<VARIANT*>&) {
        if (id == plotikbase::dispid::ScrollBarsEvent_Change)
            position->setNum(GetProperty(bars.Get(), u"Value", {vertical}).ToLong());
    });
    ConnectEvents(bars.Get(), plotikbase::DIID___CScrollBars, events.Get());

    window.resize(300, 200);
    window.show();
    return app.exec();
}
