// Runs the tests with a real QApplication on the offscreen platform. Every test starts with
// fresh test hooks and fails when a dialog was left without a script or a script was left over.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/TestHooks.h"
#include "resources/Resources.h"

namespace {

// A listener's OnTestEnd runs before the result printer's (listeners hear of a test's end in
// the reverse order of its start) and while the test is still the current one, so a failure
// added here belongs to the test that opened the dialog and is printed as its own.
// Each test has a configuration folder and a data folder of its own ($XDG_CONFIG_HOME,
// $XDG_DATA_HOME), empty at its start: what one test's window remembers or saves (a copy of a
// category directory) never reaches another test running beside it, nor the user's own.
class HookChecks : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    configHome_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", configHome_->path().toLocal8Bit());
    dataHome_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", dataHome_->path().toLocal8Bit());
    testhooks::SetTestMode(true);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    if (testhooks::DialogFaults() != 0 || testhooks::PendingDialogScripts() != 0)
      ADD_FAILURE() << testhooks::DialogFaults() << " dialog(s) ran without a matching script, "
                    << testhooks::PendingDialogScripts() << " script(s) never ran";
  }
  std::unique_ptr<QTemporaryDir> configHome_;
  std::unique_ptr<QTemporaryDir> dataHome_;
};

// Takes the --env=NAME=VALUE arguments out of argv and sets those variables: the settings of a
// variant of the tests (Word Wrap on, another scale).
void SetEnvironmentFromArguments(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const char* equals = std::strncmp(arg, "--env=", 6) == 0 ? std::strchr(arg + 6, '=') : nullptr;
    if (equals == nullptr) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string name(arg + 6, equals);
    ::setenv(name.c_str(), equals + 1, 1);
  }
  argc = kept;
  argv[argc] = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  SetEnvironmentFromArguments(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The shipped data of this source tree, never data installed beside the test programs (a
  // test makes such a folder for a while) nor the user's.
  if (qEnvironmentVariableIsEmpty("TESSARIN_DATA"))
    qputenv("TESSARIN_DATA", TESSARIN_TEST_DATA_DIR);
  // Before the tests are listed: some are made one per dialog template.
  InstallProgramResources();
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new HookChecks);
  return RUN_ALL_TESTS();
}
