// The page and the tables of a tiny fixed run, byte for byte: tests/report/golden/run
// holds two yearly files and a log (a day of changing wind and classes, a 23-hour day, a
// missing flow vector, the 25.0 C stand-in, fills of one to three quantities, a fill of
// an hour not written, a settings line); tests/report/golden/ holds what the report
// makes of them.
//
// When the page changes on purpose, regenerate the expected files and review the diff:
//   OBS2MET_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "report/csv.hpp"
#include "report/page.hpp"
#include "report/report.hpp"
#include "support/run_program.hpp"

namespace obs2met::report {
namespace {

const std::filesystem::path kGolden =
    std::filesystem::path(OBS2MET_SOURCE_DIR) / "tests" / "report" / "golden";

bool updating() {
    const char* update = std::getenv("OBS2MET_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// The first line where two texts differ, to point at the change.
std::string first_difference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string line_a, line_b;
    for (int number = 1;; ++number) {
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_b = static_cast<bool>(std::getline(b, line_b));
        if (!more_a && !more_b) return "no line differs";
        if (line_a != line_b || more_a != more_b)
            return "line " + std::to_string(number) + ":\n want: " + line_a + "\n  got: " + line_b;
    }
}

TEST(Golden, ThePageAndTablesOfATinyRun) {
    ReportOptions options;
    options.directory = kGolden / "run";
    Report report;
    std::string error;
    ASSERT_TRUE(read_report(options, report, error)) << error;
    // What depends on the machine or the release is fixed here.
    report.directory = "/golden/run";
    report.version = "golden";

    using Writer = void (*)(std::ostream&, const Report&);
    const std::pair<const char*, Writer> outputs[] = {
        {"obs2met-report.html", write_page},
        {"obs2met-jfd.csv", write_joint_frequency},
        {"obs2met-jfd-wide.csv", write_wide_joint_frequency},
        {"obs2met-capture.csv", write_capture},
        {"obs2met-monthly.csv", write_monthly},
        {"obs2met-diurnal.csv", write_diurnal},
        {"obs2met-gaps.csv", write_gaps},
        {"obs2met-years.csv", write_years},
    };
    for (const auto& [name, write] : outputs) {
        std::ostringstream got;
        write(got, report);
        const std::filesystem::path expected = kGolden / name;
        if (updating()) {
            std::ofstream(expected, std::ios::binary) << got.str();
            continue;
        }
        const std::string want = obs2met::testing::slurp(expected);
        ASSERT_FALSE(want.empty()) << expected << " is missing: regenerate it (see above)";
        EXPECT_TRUE(want == got.str())
            << name << " differs from " << expected << ", " << first_difference(want, got.str());
    }
    if (updating()) GTEST_SKIP() << "wrote the expected files in " << kGolden;
}

}  // namespace
}  // namespace obs2met::report
