// Saving models, regeneration by model kind, the host's model check and highlighting.
// Each takes a model in session and stands alone; a null or stale handle or a kind the
// operation does not apply to is skipped or traced, never a crash, and host statuses are
// reported once and passed on where the function answers one.
#ifndef VK_MODELS_SAVE_H
#define VK_MODELS_SAVE_H

#include "ProMdl.h"
#include "ProNotify.h"
#include "ProToolkit.h"

// ---- Saving, regeneration, model check ------------------------------------------------------------
// Saves in the model's own folder (instances only with SAVE_INSTANCES); a database
// failure during the save is traced. The save's failure status, else the status of
// unregistering the failure handler.
ProError saveModel(ProMdl model, int flag);
// The handler saveModel registers for database failures for the length of each save.
// The commands hand it over with their notification handlers at start-up (this service
// knows no command); before that, a save registers none.
void setDbmsFailureHandler(ProFunction handler);
int emptyAction();
// Regenerates by kind (layouts and formats, drawings sheet by sheet, solids with the
// flags). Always 0: a failure is traced with its "*** " line and marks the run's work
// as not done (noteFailedWork), also when the sheets of a drawing could not be counted.
// Unattached features are told after a regeneration that did not fail, and a sheet that
// is not the current one is passed over: neither is a failure. The older interface of
// layouts and formats answers nothing that is looked at.
int regenerateModel(ProMdl model, int flags);
// "PRO_SOLID_REGENERATED" ...; "UNKNOWN???". The text stays valid.
const char* getRegenerationStatusName(int status);
void printRegenerationStatus(int status);
ProError modelCheck(ProMdl model);
void highlightModel(ProMdl model);
void unhighlightModel(ProMdl model);

#endif
