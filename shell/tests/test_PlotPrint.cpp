// The file and heading a plot is printed with, from its title and the
// experiment's sample description.
#include <gtest/gtest.h>

#include "PlotPrint.h"

namespace {

// Gives plotPrint a title, a sample description and a folder, and checks the PDF path and the
// heading it returns. Both join the same two texts, but the path uses a plain hyphen and replaces
// some characters.
TEST(PlotPrint, FileInTheFolderAndHeadingFromTitleAndSample) {
  struct Case {
    const char* name;
    const char* title;
    const char* sample;
    const char* file;
    const char* heading;
  };
  // Outer blanks go and inner runs shrink to one. Colon, slash and quotes become underscores in
  // the file name only.
  const Case cases[] = {
      {"title and sample", "Depth profiles", "SiO2 on Si", "/exp/Depth profiles - SiO2 on Si.pdf",
       "Depth profiles \u2014 SiO2 on Si"},
      {"no sample", "Depth profiles", "   ", "/exp/Depth profiles.pdf", "Depth profiles"},
      {"characters no file name holds", "Mass separated energy spectra", " a-Si:H/Si  \"B\" ",
       "/exp/Mass separated energy spectra - a-Si_H_Si _B_.pdf",
       "Mass separated energy spectra \u2014 a-Si:H/Si \"B\""},
      {"neither", "", "", "/exp/plot.pdf", ""},
  };
  for (const Case& c : cases) {
    const PlotPrint p =
        plotPrint(QString::fromUtf8(c.title), QString::fromUtf8(c.sample), QStringLiteral("/exp"));
    EXPECT_EQ(p.pdfFile, QString::fromUtf8(c.file)) << c.name;
    EXPECT_EQ(p.heading, QString::fromUtf8(c.heading)) << c.name;
  }
}

}  // namespace
