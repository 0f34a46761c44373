// Runs the tests with a real QApplication on the offscreen platform. Every test starts with
// fresh test hooks and fails when a dialog was left without a script or a script was left over.
#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

#include "platform/TestHooks.h"
#include "resources/Resources.h"

namespace {

int hookFaults = 0;

// Listeners may not add failures to a finished test, so a fault makes the run fail instead.
class HookChecks : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { testhooks::SetTestMode(true); }
  void OnTestEnd(const testing::TestInfo& info) override {
    if (testhooks::DialogFaults() != 0 || testhooks::PendingDialogScripts() != 0) {
      std::fprintf(stderr, "%s.%s: %d dialog(s) ran without a matching script, %d script(s) never ran\n",
                   info.test_suite_name(), info.name(), testhooks::DialogFaults(),
                   testhooks::PendingDialogScripts());
      ++hookFaults;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Before the tests are listed: some are made one per dialog template.
  InstallProgramResources();
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new HookChecks);
  const int rc = RUN_ALL_TESTS();
  return rc != 0 || hookFaults != 0 ? 1 : 0;
}
