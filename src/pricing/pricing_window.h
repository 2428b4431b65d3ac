#pragma once
// The pricing window: the catalogue of priced building systems. So far it
// holds its start-up and the report refresh that other windows call after
// every change that affects prices.
#include <functional>
#include <map>
#include <string>

#include "platform/forms/window.h"

namespace brevan {

class Pricing : public forms::Window {
public:
    Pricing();

    forms::TextBox Description{*this, "Description"};  // the system name
    forms::TextBox TotalBL{*this, "TotalBL"};          // hidden

    // The window's start-up: runs when the window object is first created,
    // and again from the main window's start-up.
    void Init();

    // The report refresh: with "AutoUpdate Reports" ticked and the report
    // window showing, rebuilds the report shown from what was just saved,
    // keeping the report list's scroll position.
    void printReport();

protected:
    void onInitialize() override { Init(); }
};

}  // namespace brevan
