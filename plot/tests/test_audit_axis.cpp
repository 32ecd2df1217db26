// Axis labels checked by hand: printf's %g in the "C" notation also when the
// process runs under a locale whose decimal mark is a comma (the application
// object adopts the user's locale for the C library).
#include "LvAxis.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Switches LC_NUMERIC to the first installed locale with a decimal comma.
class CommaLocale {
public:
    CommaLocale()
    {
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        saved = old ? old : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "nl_NL.UTF-8", "fr_FR.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name)) {
                active = true;
                break;
            }
        }
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    bool active = false;

private:
    std::string saved;
};

} // namespace

TEST(AuditAxisLabels, PointNotCommaUnderACommaLocale)
{
    CommaLocale comma;
    if (!comma.active)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", 0.5);
    ASSERT_EQ(std::string(buf), "0,50"); // the C library writes commas now

    EXPECT_EQ(LvAxis::labelText(0.25, 4).toStdString(), "0.25");
    EXPECT_EQ(LvAxis::labelText(12345, 4).toStdString(), "1.234e+04");
    EXPECT_EQ(LvAxis::labelText(-0.0005, 4).toStdString(), "-0.0005");
    // Logarithmic axis 0.5 .. 2000: decades -1 .. 4, labels 10^v with 4 digits.
    LvAxis a(false);
    a.setLogarithmic(true);
    a.setMin(0.5);
    a.setMax(2000);
    a.computeTicks();
    EXPECT_EQ(a.tickLabel(-1).toStdString(), "0.1");
    EXPECT_EQ(a.tickLabel(4).toStdString(), "10\u2074");
}
