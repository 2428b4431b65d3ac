// The plan window's project, estimate and report commands: in window mode 2
// it is the program's main window. Each does what the estimating window's
// command of the same role does, with the plan window's differences.
#include "windows/support/shell.h"
#include "windows/plan/plan_window.h"

namespace brevan {

// Wires the plan window's project, estimate and report menu items to the program's shared
// commands. No handler captures anything, so each one reaches the program through shell::program()
// when it is clicked, not when it is wired.
void OST::ConnectProgramCommands() {
    using shell::From;
    // Commands given From::PlanWindow are told that the plan window made the call. Paste, Delete,
    // Enter RFS and the three reports without it take no origin.
    OpenProject.onClick = [] { shell::program().openProject(From::PlanWindow); };
    ClearProject.onClick = [] { shell::program().clearProject(From::PlanWindow); };
    NewProject.onClick = [] { shell::program().newProject(From::PlanWindow); };
    ProjectInformation.onClick = [] { shell::program().projectInformation(From::PlanWindow); };
    CopyProject.onClick = [] { shell::program().copyProject(From::PlanWindow); };
    PasteProject.onClick = [] { shell::program().pasteProject(); };
    DeleteProject.onClick = [] { shell::program().deleteProject(); };

    EnterRFS.onClick = [] { shell::program().enterRoomFinishSchedule(); };
    TakeoffRFS.onClick = [] { shell::program().takeOffRoomFinishSchedule(From::PlanWindow); };
    NRFS.onClick = [] { shell::program().nonFinishScheduleItems(From::PlanWindow); };
    BottomLine1.onClick = [] { shell::program().bottomLineItems(From::PlanWindow); };
    PriceAdjustment.onClick = [] { shell::program().priceAdjustment(From::PlanWindow); };

    ProjectNFO.onClick = [] { shell::program().projectInformationReport(); };
    Quantities.onClick = [] { shell::program().quantitiesReport(From::PlanWindow); };
    // Recap passes false and Detailed Recap passes true to the one recap report command.
    Recap.onClick = [] { shell::program().recapReport(false); };
    DetailedRecap.onClick = [] { shell::program().recapReport(true); };
    BreakDown.onClick = [] { shell::program().breakDownReport(); };
    BillofMaterial.onClick = [] { shell::program().billOfMaterialReport(From::PlanWindow); };
    oCopy.onClick = [] { shell::program().officeCopy(From::PlanWindow); };
    fCopy.onClick = [] { shell::program().fieldCopy(From::PlanWindow); };
    // These two file items are disabled here and get no click handler.
    PMOFile.setEnabled(false);
    PMFFile.setEnabled(false);
}

}  // namespace brevan
