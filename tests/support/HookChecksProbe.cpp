// Cases that break the dialog rules on purpose, run by HookChecks.cmake: each faulty case
// must fail itself (not the case after it, not only the run), and a sound case beside them
// must pass.
#include "platform/Dialog.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/Fixtures.h"

namespace {

using Probe = AppFixture;

TEST_F(Probe, DialogWithoutScript) { App().ExecDialog(new TDialog(&Window(), "DIALOG_2")); }

TEST_F(Probe, ScriptedDialog) {
  testhooks::QueueDialogScript("DIALOG_2", [](TDialog& d) { DialogDriver(d).Close(); });
  App().ExecDialog(new TDialog(&Window(), "DIALOG_2"));
}

TEST_F(Probe, ScriptThatNeverRuns) {
  testhooks::QueueDialogScript("DIALOG_2", [](TDialog&) {});
}

TEST_F(Probe, DialogOfAnotherTemplate) {
  testhooks::QueueDialogScript("DIALOG_3", [](TDialog& d) { DialogDriver(d).Close(); });
  App().ExecDialog(new TDialog(&Window(), "DIALOG_2"));
}

TEST_F(Probe, NoDialog) {}

}  // namespace
