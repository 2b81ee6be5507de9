// The stand-in host's exports as vkhost and the tests steer and inspect them: the
// option objects still alive, the printer types the host knows beyond its own, and
// which assembly configurations and geometry representations each 3D interface
// supports. resetSession brings every value back to its default. The add-in never
// includes this header.
#ifndef VK_STANDIN_EXPORT_H
#define VK_STANDIN_EXPORT_H

#include <array>
#include <string>
#include <vector>

namespace standin {

// Export option objects (PDF options, 2D export data, Brep representations,
// inclusions, layer options, ProductView and shrinkwrap options) allocated and not
// yet freed.
int liveExportOptions();

// A printer type ProPrintPrinterOptionsGet knows beside its own (compared without
// regard to case).
void addPrinterType(const std::string& name);

// The assembly configurations (0..3) an interface value supports; default {0}.
void setAssemblyConfigurations(int interfaceType, const std::vector<int>& configurations);
// The geometry representations an interface value supports, each as the four flags
// wireframe, surfaces, solid, quilts; default solid alone, none for
// PRO_INTF_EXPORT_RESERVED.
void setBrepRepresentations(int interfaceType, const std::vector<std::array<int, 4>>& representations);

// The first line of every export file the stand-in writes.
inline constexpr const char* exportFileMark = "VKSTANDIN-EXPORT ";

}  // namespace standin

#endif
