/*
 * Lets a test run answer message boxes, dialogs, file dialogs and program starts without a user,
 * and records what was asked. Tests queue answers and scripts; the platform side then takes them
 * from the front, in the order queued, through functions that return false outside test mode to
 * say that nothing was handled here. Where a queue is empty, plain boxes and file dialogs get a
 * default answer, while a dialog counts as a fault. All of it shares one state object, which
 * SetTestMode clears, so queueing comes after that call.
 */
#include "platform/TestHooks.h"

#include "platform/Settings.h"

#include <deque>

#include <strings.h>

#include "platform/MessageBoxWidget.h"
#include "platform/Windows.h"

namespace testhooks {
namespace {

struct State {
  bool on = false;
  std::deque<int> answers;
  std::deque<MessageBoxScript> boxScripts;
  std::vector<MessageBoxCall> boxes;
  bool startResult = true;
  std::string startReason;
  bool startForReal = false;
  int exitStatus = 0;
  int beeps = 0;
  std::vector<ProgramStart> starts;
  std::deque<std::pair<std::string, DialogScript>> scripts;
  int faults = 0;
  std::deque<std::string> fileAnswers;
  std::vector<FileDialogCall> fileCalls;
  std::function<void(const MessageBoxCall&)> boxObserver;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void SetTestMode(bool on) {
  InstallMessageBoxWidget();  // the boxes are answered here, or by a script on the real box
  // The reset comes before the flag because a new State has on false. It also drops queued
  // answers, records and the observer, whether the mode goes on or off.
  S() = State{};
  S().on = on;
  ForgetSettingsWarnings();
}
bool TestMode() { return S().on; }

void QueueMessageBoxAnswer(int answer) { S().answers.push_back(answer); }
const std::vector<MessageBoxCall>& MessageBoxes() { return S().boxes; }
void ClearMessageBoxes() { S().boxes.clear(); }
void SetMessageBoxObserver(std::function<void(const MessageBoxCall&)> observer) {
  S().boxObserver = std::move(observer);
}

void SetProgramStartResult(bool started, const std::string& reason) {
  S().startResult = started;
  S().startReason = reason;
}
void SetStartProgramsForReal(bool real) { S().startForReal = real; }
void SetProgramExitStatus(int status) { S().exitStatus = status; }
int ProgramExitStatus() { return S().exitStatus; }
int Beeps() { return S().beeps; }
bool RecordBeep() {
  if (!S().on) return false;
  ++S().beeps;
  return true;
}
const std::vector<ProgramStart>& ProgramStarts() { return S().starts; }

void QueueDialogScript(const char* templateName, DialogScript script) {
  S().scripts.emplace_back(templateName, std::move(script));
}
int DialogFaults() { return S().faults; }
// Counts scripts of both kinds but not plain box or file answers, so zero doesn't mean that those
// were used up.
int PendingDialogScripts() { return static_cast<int>(S().scripts.size() + S().boxScripts.size()); }

void QueueFileDialogAnswer(const std::string& path) { S().fileAnswers.push_back(path); }
const std::vector<FileDialogCall>& FileDialogs() { return S().fileCalls; }

void QueueMessageBoxScript(MessageBoxScript script) { S().boxScripts.push_back(std::move(script)); }

// An empty queue gives false too, and script is then left untouched.
bool NextMessageBoxScript(MessageBoxScript& script) {
  if (!S().on || S().boxScripts.empty()) return false;
  script = std::move(S().boxScripts.front());
  S().boxScripts.pop_front();
  return true;
}

// Adds the call as given, in any mode. NextMessageBoxAnswer records its own calls, so a box passed
// to both would be listed twice.
void RecordMessageBox(const MessageBoxCall& call) { S().boxes.push_back(call); }

bool NextMessageBoxAnswer(const MessageBoxCall& call, int& answer) {
  if (!S().on) return false;
  // Called before the queue is looked at, so the observer can still queue the answer to this very
  // box; the call it sees has no chosen answer yet.
  if (S().boxObserver) S().boxObserver(call);
  if (!S().answers.empty()) {
    answer = S().answers.front();
    S().answers.pop_front();
  } else {
    // The low four bits hold the button set. With nothing queued the cautious button is taken: No,
    // or Cancel where there are three, else OK.
    const unsigned buttons = call.style & 0x0F;
    answer = buttons == MB_YESNO ? IDNO : buttons == MB_YESNOCANCEL ? IDCANCEL : IDOK;
    // OK Cancel gives OK unless the second button is the default, which turns the answer into
    // Cancel.
    if (buttons == MB_OKCANCEL && (call.style & MB_DEFBUTTON2) != 0) answer = IDCANCEL;
  }
  MessageBoxCall recorded = call;
  recorded.answer = answer;
  S().boxes.push_back(recorded);
  return true;
}

bool StartProgram(const ProgramStart& start, bool& started, std::string& reason) {
  if (!S().on) return false;
  S().starts.push_back(start);
  // The start is already recorded, but false leaves the launch to the caller, with started and
  // reason unset.
  if (S().startForReal) return false;
  started = S().startResult;
  if (!started) reason = S().startReason;
  return true;
}

bool NextDialogScript(const std::string& templateName, DialogScript& script, bool& fault) {
  fault = false;
  if (!S().on) return false;
  // Only the front script is compared. With scripts for A and then B queued, opening B first is a
  // fault and A stays in front, so B's script can't be reached until A has been shown.
  if (S().scripts.empty() ||
      strcasecmp(S().scripts.front().first.c_str(), templateName.c_str()) != 0) {
    fault = true;
    ++S().faults;
    return true;
  }
  script = std::move(S().scripts.front().second);
  S().scripts.pop_front();
  return true;
}

void CountDialogFault() { ++S().faults; }

bool NextFileDialogAnswer(bool save, std::string& path, const std::string& start) {
  if (!S().on) return false;
  if (!S().fileAnswers.empty()) {
    path = S().fileAnswers.front();
    S().fileAnswers.pop_front();
  } else {
    // No queued answer means an empty path, and the call is recorded with it.
    path.clear();
  }
  S().fileCalls.push_back({save, path, start});
  return true;
}

}  // namespace testhooks
