/*
 * Forwards a widget's change to the scene's OptionsController, or drops it when there is none.
 */
#include "Core/Base/UI/Selectables/OptionBehaviour.h"

#include "Core/Base/UI/Menu/OptionsController.h"

void OptionBehaviour::ReportChange() {
    if (!OptionsController::HasReference()) return;
    if (OptionsController* options = OptionsController::Reference.Get()) options->OnOptionChanged(this);
}
