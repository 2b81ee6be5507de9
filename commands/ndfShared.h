// What the neutral-data-file exports (ndf.cpp, ndfModel.cpp, ndfRaster.cpp) share
// beyond their public contract: the owner of a host option object, the wide output
// name, and the checks of the sheet range and the size. Only these files include it.
#ifndef VK_NDF_SHARED_H
#define VK_NDF_SHARED_H

#include <optional>
#include <string>

#include "ProToolkit.h"
#include "ndf.h"
#include "trace.h"

// A host option object, released exactly once: where the export says, or else when the
// owner goes out of scope. An allocation that failed leaves no object, and nothing is
// released for it.
template <typename Handle>
class ndfOption {
  public:
    using FreeFunction = ProError (*)(Handle);
    ndfOption(const char* caller, const char* freeLabel, FreeFunction freeFunction)
        : caller_(caller), label_(freeLabel), release_(freeFunction) {}
    ndfOption(const ndfOption&) = delete;
    ndfOption& operator=(const ndfOption&) = delete;
    ~ndfOption() {
        release();
    }

    // Reports the allocation's result and keeps the object only on success.
    ProError allocated(const char* label, ProError result) {
        printProError(caller_, label, result);
        if (result != PRO_TK_NO_ERROR) {
            handle_ = nullptr;
        }
        return result;
    }
    Handle* out() {
        return &handle_;
    }
    Handle get() const {
        return handle_;
    }
    void release() {
        if (handle_ != nullptr) {
            printProError(caller_, label_, release_(handle_));
            handle_ = nullptr;
        }
    }

  private:
    const char* caller_;
    const char* label_;
    FreeFunction release_;
    Handle handle_ = nullptr;
};

// A host call that an export cannot do without failed: shown, even while the trace is
// off at work, as "*** <model>: export <type> failed: <code name>", so that a failed
// export never reads as a type that is not supported. Returns the code (0: nothing shown).
ProError ndfExportFailed(ProMdl model, const std::string& ndfType, ProError status);
// The call of ndf that is running did not write its file for a cause other than a host
// code (a file that could not be moved or removed); the caller shows the line.
void markNdfExportFailed();
// A host call the export cannot do without, an option above all: reported, and a
// failure shown as the export's (ndfExportFailed). Returns the code.
ProError ndfRequiredCall(ProMdl model, const std::string& ndfType, const char* caller, const char* label,
                         ProError status);
// The model's type for an export that decides by it: 0, or the failed query's code, shown.
ProError ndfModelType(ProMdl model, const std::string& ndfType, ProMdlType* type);
// A text handed to the host in a field of `capacity` characters: 0; -1 for a text too
// long to hand over (refused with one "*** " line, no host call); else the host's code of
// the failed conversion, shown as the export's failure.
int ndfWideText(wchar_t* field, int capacity, const std::string& text, const char* caller, const char* what,
                ProMdl model, const std::string& ndfType);
// The output name as the host's wide text, as ndfWideText.
int ndfWideName(wchar_t* field, const std::string& name, const char* caller, ProMdl model, const std::string& ndfType);

// Writes "sheetRange: <%s>\n" and reads the range; a bad one is refused with one line.
// Only for a present sheetRange.
sheetRangeValue traceSheetRange(const std::string& sheetRange);

// A size the exports accept: "width:height" whose two sides read as whole numbers
// above 0, or a paper name with a width and a height. false with one "*** " line
// otherwise.
bool checkNdfFormat(const std::string& ndfFormat);

// The host option "display" around exports that may switch it. Reading gives 0 and the
// value ("" when the option is not set) or the failure of the read, shown as the
// export's: without the value the export could neither decide on the switch nor set
// the option back. Setting back shows a failure, which leaves the user's option changed.
ProError readDisplayOption(ProMdl model, const std::string& ndfType, std::string* value);
void restoreDisplayOption(const std::string& valueRead);

bool sameNdfType(const std::string& a, const char* b);

#endif
