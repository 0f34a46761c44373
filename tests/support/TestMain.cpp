// Runs the tests with a real QApplication on the offscreen platform. Every test starts with
// fresh test hooks and fails when a dialog was left without a script or a script was left over.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "platform/TestHooks.h"
#include "resources/Resources.h"

namespace {

// A listener's OnTestEnd runs before the result printer's (listeners hear of a test's end in
// the reverse order of its start) and while the test is still the current one, so a failure
// added here belongs to the test that opened the dialog and is printed as its own.
// Each test has a configuration folder of its own ($XDG_CONFIG_HOME), empty at its start: what
// one test's window remembers never reaches another test, nor the user's own settings.
class HookChecks : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    configHome_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", configHome_->path().toLocal8Bit());
    testhooks::SetTestMode(true);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    if (testhooks::DialogFaults() != 0 || testhooks::PendingDialogScripts() != 0)
      ADD_FAILURE() << testhooks::DialogFaults() << " dialog(s) ran without a matching script, "
                    << testhooks::PendingDialogScripts() << " script(s) never ran";
  }
  std::unique_ptr<QTemporaryDir> configHome_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Before the tests are listed: some are made one per dialog template.
  InstallProgramResources();
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new HookChecks);
  return RUN_ALL_TESTS();
}
