// The plan window's project, estimate and report commands: in window mode 2
// it is the program's main window. Each does what the estimating window's
// command of the same role does, with the plan window's differences.
#include "app/shell.h"
#include "plan/plan_window.h"

namespace brevan {

void OST::ConnectProgramCommands() {
    using shell::From;
    OpenProject.onClick = [] { shell::openProject(From::PlanWindow); };
    ClearProject.onClick = [] { shell::clearProject(From::PlanWindow); };
    NewProject.onClick = [] { shell::newProject(From::PlanWindow); };
    ProjectInformation.onClick = [] { shell::projectInformation(From::PlanWindow); };
    CopyProject.onClick = [] { shell::copyProject(From::PlanWindow); };
    PasteProject.onClick = [] { shell::pasteProject(); };
    DeleteProject.onClick = [] { shell::deleteProject(); };

    EnterRFS.onClick = [] { shell::enterRoomFinishSchedule(); };
    TakeoffRFS.onClick = [] { shell::takeOffRoomFinishSchedule(From::PlanWindow); };
    NRFS.onClick = [] { shell::nonFinishScheduleItems(From::PlanWindow); };
    BottomLine1.onClick = [] { shell::bottomLineItems(From::PlanWindow); };
    PriceAdjustment.onClick = [] { shell::priceAdjustment(From::PlanWindow); };

    ProjectNFO.onClick = [] { shell::projectInformationReport(); };
    Quantities.onClick = [] { shell::quantitiesReport(From::PlanWindow); };
    Recap.onClick = [] { shell::recapReport(false); };
    DetailedRecap.onClick = [] { shell::recapReport(true); };
    BreakDown.onClick = [] { shell::breakDownReport(); };
    BillofMaterial.onClick = [] { shell::billOfMaterialReport(From::PlanWindow); };
    oCopy.onClick = [] { shell::officeCopy(From::PlanWindow); };
    fCopy.onClick = [] { shell::fieldCopy(From::PlanWindow); };
    PMOFile.setEnabled(false);
    PMFFile.setEnabled(false);
}

}  // namespace brevan
