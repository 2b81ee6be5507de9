// A fixture for the neutral-data-file exports: models on the test drive in
// "c:\models\" (the working directory stays "c:\work\"), retrieved into session, and
// the export files the stand-in writes read back as key=value maps.
#ifndef VK_TEST_NDF_FIXTURE_H
#define VK_TEST_NDF_FIXTURE_H

#include <map>
#include <string>

#include "ProMdl.h"
#include "support/addinFixture.h"
#include "support/modelBuilder.h"

class NdfFixture : public AddinFixture {
  protected:
    void SetUp() override;

    // Writes the builder's model at "c:\models\<file>" and brings it into session.
    ProMdl load(ModelBuilder builder, const std::string& file);
    // A part "bracket", an assembly "gearbox" of it, a drawing "housing" of the part with
    // sheets A3, A4, A4, A4.
    ProMdl part();
    ProMdl assembly();
    ProMdl drawing();
    // 'p' part, 'a' assembly, 'd' drawing, 'g' diagram "wiring", 'f' format "a3".
    ProMdl modelOfKind(char kind);
    // An empty "c:\models\" and a fresh stand-in session, for the next case of a table.
    void freshSession();

    // An export file: "function" holds the function of its first line, every other key
    // its value (the last one when a key repeats). Empty when the file is missing.
    std::map<std::string, std::string> exportFile(const std::string& hostPath) const;
    // The names in a folder, sorted.
    std::vector<std::string> filesIn(const std::string& hostPath) const;
    // The main trace written since the last mark.
    std::string traceSinceMark();
    void mark();

    // A program that appends the six vk_* variables to "post.out" in its working directory.
    void writePostCommand(const std::string& hostPath);

  private:
    size_t mark_ = 0;
};

#endif
