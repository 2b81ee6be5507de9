// Model files for tests: a model built in a few calls and written where the stand-in
// host looks for it, in the canonical form the host itself writes. Anything the calls
// do not cover is set on file() directly.
//
//   ModelBuilder("asm").component(11, "shaft.prt").component(12, "bolt.prt", PRO_FEAT_SUPPRESSED)
//       .write("c:\\work\\box.asm");
#ifndef VK_TEST_MODEL_BUILDER_H
#define VK_TEST_MODEL_BUILDER_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modelFile.h"

class ModelBuilder {
  public:
    using Cells = std::vector<std::pair<std::string, standin::ParamValue>>;

    // type: "prt", "asm", ...; name: the model's name with its case (none: the file's).
    explicit ModelBuilder(const std::string& type, std::optional<std::string> name = std::nullopt);

    static standin::ParamValue number(double value);
    static standin::ParamValue text(const std::string& value);
    static standin::ParamValue integer(long long value);
    static standin::ParamValue boolean(bool value);

    ModelBuilder& subtype(int subtype);
    ModelBuilder& skeleton();
    ModelBuilder& parameter(const std::string& name, const standin::ParamValue& value);
    // A feature that is no component (a datum, a protrusion ...).
    ModelBuilder& feature(int id, int type, int status = 0, const std::string& name = "");
    // A component: model "name.type" or "INST<GEN>.type".
    ModelBuilder& component(int id, const std::string& model, int status = 0);
    // The feature added last, to set its flags and parameters.
    standin::Feature& lastFeature();

    // Family table: its columns, then its instances; cells not given are "*".
    ModelBuilder& columns(const std::vector<std::string>& names);
    ModelBuilder& instance(const std::string& name, const Cells& cells = {}, int verification = 2);
    // An instance of the table of the instance `parent` (which becomes a generic too).
    ModelBuilder& nestedColumns(const std::string& parent, const std::vector<std::string>& names);
    ModelBuilder& nestedInstance(const std::string& parent, const std::string& name, const Cells& cells = {});
    // Any row of the family, by name, to set what the calls above do not.
    standin::FamilyRow& row(const std::string& name);

    ModelBuilder& drawingModel(const std::string& model);
    ModelBuilder& format(const std::string& model);
    ModelBuilder& sheet(const standin::Sheet& sheet);
    ModelBuilder& dependency(const std::string& model);
    ModelBuilder& declared(const std::string& model);
    ModelBuilder& layer(const std::string& name, int status);
    ModelBuilder& simplifiedRep(int type);
    ModelBuilder& symbolicRep();

    // Simulation.
    ModelBuilder& regeneration(int result, const std::vector<int>& failing = {},
                               std::optional<int> notifyResult = std::nullopt);
    // The retrieval regenerates the model with this outcome.
    ModelBuilder& regenerationOnRetrieval(int result, const std::vector<int>& failing = {});
    ModelBuilder& retrievalError(const std::string& text);
    ModelBuilder& failedFeatures(const std::vector<int>& failed, const std::vector<int>& children = {},
                                 const std::vector<int>& externalChildren = {});
    ModelBuilder& retrievalFails(int code);
    ModelBuilder& cannotSave();
    ModelBuilder& modelCheck(int errors, int warnings, bool saved);

    standin::ModelFile& file();
    std::string text() const;
    // Writes the file at a host path ("c:\work\bolt.prt.2"), making its folders.
    void write(const std::string& hostPath) const;

  private:
    standin::FamilyTable& table();
    standin::ModelFile file_;
};

#endif
