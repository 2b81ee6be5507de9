/* The stand-in host toolkit: drawings: their solids, sheets and sheet sizes, and the
 * regeneration of a drawing and of its sheets. */
#ifndef VK_PRO_DRAWING_H
#define VK_PRO_DRAWING_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    int paper_size;
    double width;
    double height;
    int units;
    int orientation;
} ProSheetInfo;
/* A new host array of the drawing's solids (empty for a drawing without any). */
ProError ProDrawingSolidsCollect(ProDrawing drawing, ProSolid** solids);
ProError ProDrawingSheetsCount(ProDrawing drawing, int* count);
ProError ProDrawingSheetInfoGet(ProDrawing drawing, int sheet, ProSheetInfo* info);
ProError ProDwgDraftRegenerate(ProDrawing drawing);
ProError ProDwgSheetRegenerate(ProDrawing drawing, int sheet);

#ifdef __cplusplus
}
#endif

#endif
