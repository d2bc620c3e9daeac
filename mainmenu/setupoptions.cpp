// Setup Options and Run: the option forms of the processing steps and the run form.
#include "mainmenu.h"

#include "brodix.h"
#include "kolvane.h"
#include "kossle.h"
#include "pintaro.h"

namespace mainmenu {

namespace {

// Opens an option form that lives for the handler and checks its item, whatever the form
// reports.
template <class Form> void editOptions(mainmenu* form, WMenuItem* item) {
    Form options;
    options.Create(form);
    item->Check();
}

} // namespace

void mainmenu::enableOptionsAndRun() {
    for (WMenuItem* item :
         {MergeRINEXFilesItem, TripleDifferenceSolutionItem, ReferenceStationsSatellitesItem,
          CycleSlipEditingItem, BaselineProcessingItem, RunItem})
        item->Enable();
}

bool mainmenu::MergeRINEXFiles_Click(WObject*, WEventData&) {
    editOptions<merge>(this, MergeRINEXFilesItem);
    return true;
}

bool mainmenu::TripleDifferenceSolution_Click(WObject*, WEventData&) {
    editOptions<rp_options>(this, TripleDifferenceSolutionItem);
    return true;
}

bool mainmenu::ReferenceStationsSatellites_Click(WObject*, WEventData&) {
    editOptions<kav_form>(this, ReferenceStationsSatellitesItem);
    return true;
}

bool mainmenu::CycleSlipEditing_Click(WObject*, WEventData&) {
    editOptions<editform>(this, CycleSlipEditingItem);
    return true;
}

bool mainmenu::BaselineProcessing_Click(WObject*, WEventData&) {
    BaselineForm.Create(this, nullptr);
    BaselineProcessingItem->Check();
    return true;
}

bool mainmenu::Run_Click(WObject*, WEventData&) {
    RunForm = new runm;
    RunForm->Create(this);
    return true;
}

} // namespace mainmenu
