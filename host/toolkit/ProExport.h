/* The stand-in host toolkit: exports of a model into neutral data files (PDF, 2D
 * exports, output files, the 3D interfaces, VRML, ProductView, shrinkwrap) and the
 * option objects they take.
 *
 * Every export writes a file of the stand-in's own format into the working directory
 * (or the folder given): its first line is "VKSTANDIN-EXPORT <function>", then one
 * "key=value" line per argument and option, the model's name and type included.
 * Option objects are allocated, set and freed through their own functions; a null or
 * freed object, a host value 0 or one the export does not know, a size of 0 or below
 * and a model kind the export cannot write answer PRO_TK_BAD_INPUTS and write
 * nothing. */
#ifndef VK_PRO_EXPORT_H
#define VK_PRO_EXPORT_H

#include "ProMdl.h"
#include "ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Output file types: the 2D exports and ProOutputFileWrite --------------------- */
enum {
    PRO_RELATION_FILE = 1,
    PRO_MODEL_INFO = 3,
    PRO_PROGRAM_FILE = 4,
    PRO_IGES_FILE = 8,
    PRO_DXF_FILE = 9,
    PRO_RENDER_FILE = 10,
    PRO_SLA_ASCII_FILE = 11,
    PRO_SLA_BINARY_FILE = 12,
    PRO_CATIAFACETS_FILE = 13,
    PRO_BOM_FILE = 14,
    PRO_DWG_SETUP_FILE = 15,
    PRO_MATERIAL_FILE = 20,
    PRO_IGES_3D_FILE = 21,
    PRO_STEP_FILE = 22,
    PRO_VDA_FILE = 23,
    PRO_SET_FILE = 24,
    PRO_CGM_FILE = 25,
    PRO_INVENTOR_FILE = 26,
    PRO_FIAT_FILE = 27,
    PRO_CONNECTOR_PARAMS_FILE = 28,
    PRO_CATIA_FILE = 29,
    PRO_CABLE_PARAMS_FILE = 30,
    PRO_OPTEGRA_VIS_FILE = 32,
    PRO_DWG_FILE = 34,
    PRO_OPTEGRA_VIS_BINARY_FILE = 35,
    PRO_ACIS_FILE = 36,
    PRO_CATIA_DIRECT_FILE = 37,
    PRO_MEDUSA_FILE = 38,
    PRO_DIFFERENCE_REPORT_FILE = 39,
    PRO_STHENO_FILE = 40,
    PRO_SNAP_TIFF_FILE = 41
};

/* Writes the model's output of one type under the name given. RENDER, SLA_ASCII and
 * SLA_BINARY take the pair {chord height, angle control} as `quality` (null: the host's
 * own). A DXF name without extension gets ".dxf". Type 39 writes a difference report of
 * `model` against `second_model` as "<name>.txt". DXF and DWG setup files come from
 * drawings and formats only; the other types (39 and relations aside) from parts,
 * assemblies and manufacturing models. */
ProError ProOutputFileWrite(ProMdl model, const wchar_t* name, int type, const wchar_t* arg1, const wchar_t* arg2,
                            const double* quality, ProMdl second_model);

/* ---- 2D exports of drawings and formats ---------------------------------------------- */
typedef struct vk_2d_export_data* Pro2dExportdata;
enum { PRO2DEXPORT_CURRENT_SHEET = 0, PRO2DEXPORT_ALL_SHEETS = 2, PRO2DEXPORT_SELECTED_SHEETS = 3 };
ProError Pro2dExportdataAlloc(Pro2dExportdata* data);
ProError Pro2dExportdataSheetoptionSet(Pro2dExportdata data, int option);
/* sheets: the first and the last sheet of the range, from 1. */
ProError Pro2dExportdataSheetsSet(Pro2dExportdata data, const int sheets[2]);
ProError Pro2dExportdataFree(Pro2dExportdata data);
/* Types IGES, DXF, STEP, SET, CGM, DWG, MEDUSA, STHENO and SNAP_TIFF. */
ProError Pro2dExport(int type, const wchar_t* name, ProMdl model, Pro2dExportdata data);

/* ---- PDF -------------------------------------------------------------------------------- */
typedef struct vk_pdf_options* ProPDFOptions;
enum {
    PRO_PDFOPT_LAUNCH_VIEWER = 5, /* boolean; the stand-in never starts a viewer */
    PRO_PDFOPT_SHEETS = 28,       /* int: 0 current sheet, 1 all sheets, 2 the range of 29 */
    PRO_PDFOPT_SHEET_RANGE = 29,  /* text: "2,4" */
    PRO_PDFOPT_EXPORT_MODE = 30   /* int: one of the modes below */
};
enum { PRO_PDF_2D_DRAWING = 0, PRO_PDF_3D_AS_NAMED_VIEWS = 1, PRO_PDF_3D_AS_U3D_PDF = 2, PRO_PDF_3D_AS_U3D = 3 };
enum { PRO_PDF_CURRENT_SHEET = 0, PRO_PDF_ALL_SHEETS = 1, PRO_PDF_SHEET_RANGE = 2 };
ProError ProPDFoptionsAlloc(ProPDFOptions* options);
ProError ProPDFoptionsIntpropertySet(ProPDFOptions options, int property, int value);
ProError ProPDFoptionsBoolpropertySet(ProPDFOptions options, int property, ProBoolean value);
ProError ProPDFoptionsStringpropertySet(ProPDFOptions options, int property, const wchar_t* value);
ProError ProPDFoptionsFree(ProPDFOptions options);
/* Mode 0 (the default) for drawings, formats and diagrams, modes 1 to 3 for parts and
 * assemblies. */
ProError ProPDFExport(ProMdl model, const wchar_t* name, ProPDFOptions options);
/* Drawings; a profile file that does not exist answers PRO_TK_E_NOT_FOUND. */
ProError ProPDFWithProfileExport(ProMdl drawing, const wchar_t* name, const wchar_t* profile);

/* ---- 3D interfaces ----------------------------------------------------------------------- */
enum {
    PRO_INTF_EXPORT_STEP = 1,
    PRO_INTF_EXPORT_SET = 2,
    PRO_INTF_EXPORT_VDA = 3,
    PRO_INTF_EXPORT_IGES = 4,
    PRO_INTF_EXPORT_CATIA = 5,
    PRO_INTF_EXPORT_CATIA_MODEL = 6,
    PRO_INTF_EXPORT_SAT = 7,
    PRO_INTF_EXPORT_NEUTRAL = 8,
    PRO_INTF_EXPORT_CADDS = 9,
    PRO_INTF_EXPORT_PARASOLID = 12,
    PRO_INTF_EXPORT_UG = 13,
    PRO_INTF_EXPORT_RESERVED = 14,
    PRO_INTF_EXPORT_CATIA_PART = 15,
    PRO_INTF_EXPORT_CATIA_PRODUCT = 16,
    PRO_INTF_EXPORT_CATIA_CGR = 17,
    PRO_INTF_EXPORT_JT = 18
};
enum {
    PRO_OUTPUT_ASSEMBLY_FLAT_FILE = 0,
    PRO_OUTPUT_ASSEMBLY_SINGLE_FILE = 1,
    PRO_OUTPUT_ASSEMBLY_MULTI_FILES = 2,
    PRO_OUTPUT_ASSEMBLY_PARTS = 3
};
typedef struct vk_brep_representation* ProOutputBrepRepresentation;
typedef struct vk_output_inclusion* ProOutputInclusion;
typedef struct vk_output_layer_options* ProOutputLayerOptions;

/* Which assembly configurations and geometry representations an interface supports is
 * the session's (standinExport.h); by default every interface supports the flat file
 * and solid geometry, and PRO_INTF_EXPORT_RESERVED no representation at all. */
ProError ProOutputAssemblyConfigurationIsSupported(int type, int configuration, ProBoolean* supported);
ProError ProOutputBrepRepresentationAlloc(ProOutputBrepRepresentation* representation);
ProError ProOutputBrepRepresentationFlagsSet(ProOutputBrepRepresentation representation, ProBoolean wireframe,
                                             ProBoolean surfaces, ProBoolean solid, ProBoolean quilts);
ProError ProOutputBrepRepresentationIsSupported(int type, ProOutputBrepRepresentation representation,
                                                ProBoolean* supported);
ProError ProOutputBrepRepresentationFree(ProOutputBrepRepresentation representation);
ProError ProOutputInclusionAlloc(ProOutputInclusion* inclusion);
ProError ProOutputInclusionFlagsSet(ProOutputInclusion inclusion, ProBoolean datums, ProBoolean blanked,
                                    ProBoolean facets);
ProError ProOutputInclusionFree(ProOutputInclusion inclusion);
ProError ProOutputLayerOptionsAlloc(ProOutputLayerOptions* layers);
ProError ProOutputLayerOptionsAutoidSet(ProOutputLayerOptions layers, ProBoolean auto_id);
ProError ProOutputLayerOptionsFree(ProOutputLayerOptions layers);
/* Parts and assemblies. `name` is the stem; the file gets the interface's own
 * extension ("stp", "igs", "jt", ...). The configuration and the representation must
 * be ones the interface supports. */
ProError ProIntf3DFileWrite(ProMdl model, int type, const wchar_t* name, int configuration, void* reference,
                            ProOutputBrepRepresentation representation, ProOutputInclusion inclusion,
                            ProOutputLayerOptions layers);

/* ---- VRML ------------------------------------------------------------------------------------
 * Writes "<model name>.wrl" (lower case) into the folder given. */
ProError ProExportVRML(const wchar_t* input_file, ProMdl model, const wchar_t* output_file, const wchar_t* folder);

/* ---- ProductView ------------------------------------------------------------------------------- */
enum { PRO_PV_FORMAT_PVS = 1, PRO_PV_FORMAT_ED = 2, PRO_PV_FORMAT_EDZ = 3, PRO_PV_FORMAT_PVZ = 4 };
typedef struct vk_productview_options* ProProductviewExportOptions;
ProError ProProductviewexportoptsAlloc(ProProductviewExportOptions* options);
ProError ProProductviewexportoptsFormatSet(ProProductviewExportOptions options, int format);
ProError ProProductviewexportoptsFree(ProProductviewExportOptions options);
/* The model must be shown in a window (PRO_TK_NOT_DISPLAYED otherwise). PVS and ED
 * write "<name>.pvs" / "<name>.ed" and beside it, for a part "<name>.ol", for an
 * assembly one "<part>.ol" per part it holds, for a drawing "<name>.plt"; EDZ and PVZ
 * write "<name>.edz" / "<name>.pvz" alone. */
ProError ProProductviewFormattedExport(ProMdl model, const wchar_t* folder, const wchar_t* name,
                                       ProProductviewExportOptions options);

/* ---- Shrinkwrap ----------------------------------------------------------------------------------- */
enum { PRO_SWFACETED_STL = 2, PRO_SWFACETED_VRML = 3 };
typedef struct vk_shrinkwrap_options* ProShrinkwrapOptions;
ProError ProShrinkwrapoptionsAlloc(int method, ProShrinkwrapOptions* options);
ProError ProShrinkwrapoptionsQualitySet(ProShrinkwrapOptions options, int quality);
ProError ProShrinkwrapoptionsAutoholefillingSet(ProShrinkwrapOptions options, ProBoolean fill);
ProError ProShrinkwrapoptionsFacetedformatSet(ProShrinkwrapOptions options, int format);
ProError ProShrinkwrapoptionsFree(ProShrinkwrapOptions options);
/* Parts and assemblies; "<name>.stl" for STL, "<name>.wrl" for VRML. */
ProError ProSolidShrinkwrapCreate(ProSolid solid, void* reference, const wchar_t* name, ProShrinkwrapOptions options);

#ifdef __cplusplus
}
#endif

#endif
