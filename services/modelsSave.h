// Saving models, regeneration by model kind, the host's model check and highlighting.
// Each takes a model in session and stands alone; a null or stale handle or a kind the
// operation does not apply to is skipped or traced, never a crash, and host statuses are
// reported once and passed on where the function answers one.
#ifndef VK_MODELS_SAVE_H
#define VK_MODELS_SAVE_H

#include "ProMdl.h"
#include "ProToolkit.h"

// ---- Saving, regeneration, model check ------------------------------------------------------------
// Saves in the model's own folder (instances only with SAVE_INSTANCES); a database
// failure during the save is traced. The save's failure status, else the status of
// unregistering the failure handler.
ProError saveModel(ProMdl model, int flag);
int emptyAction();
// Regenerates by kind; failures are traced only. Always 0.
int regenerateModel(ProMdl model, int flags);
// "PRO_SOLID_REGENERATED" ...; "UNKNOWN???". The text stays valid.
const char* getRegenerationStatusName(int status);
void printRegenerationStatus(int status);
ProError modelCheck(ProMdl model);
void highlightModel(ProMdl model);
void unhighlightModel(ProMdl model);

#endif
