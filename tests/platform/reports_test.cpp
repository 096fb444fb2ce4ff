#include <gtest/gtest.h>

#include "platform/linux/stderrreports.h"

namespace {

// The program's reports reach standard error one line each, in the one format of the player.
TEST(StderrReports, EachReportIsOneLineNamingTheFile) {
    platform::StderrReports reports;
    testing::internal::CaptureStderr();
    reports.report(QStringLiteral("/m/a b.pln"), QStringLiteral("line 3: not a number"));
    reports.report(QString::fromUtf8("/скины/x.s2p"), QStringLiteral("skin file not found"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kvadrik: /m/a b.pln: line 3: not a number\n"
              "kvadrik: /скины/x.s2p: skin file not found\n");
}

}  // namespace
