// Hooks through which tests stand in for the user: they answer message boxes and file
// dialogs, record programs started, and run a script inside each modal dialog once it is set
// up. A script acts on the dialog's real controls, so the dialog's own response methods run.
// While test mode is on, a dialog that no script was queued for is cancelled at once and
// counted, and nothing waits for a user.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QDialog;
class TWindow;
class TDialog;

namespace testhooks {

struct MessageBoxCall {
  TWindow* owner;
  std::string text;
  std::string caption;
  unsigned style;
  int answer;
};

struct ProgramStart {
  std::string program;  // after mapping
  std::vector<std::string> args;
};

using DialogScript = std::function<void(TDialog&)>;

// Turns test mode on or off; turning it on clears every queue and record. It also installs
// the platform's message box (InstallMessageBoxWidget), so that the boxes of a process
// without an application object come here too.
void SetTestMode(bool on);
bool TestMode();

// Answers for the next message boxes, in order. When none is queued a box is answered IDOK,
// IDNO for a Yes/No question, IDCANCEL for Yes/No/Cancel and for OK/Cancel whose default is
// Cancel.
void QueueMessageBoxAnswer(int answer);
const std::vector<MessageBoxCall>& MessageBoxes();
void ClearMessageBoxes();
// Runs for each message box while it is up, before it is answered: what the user sees then.
void SetMessageBoxObserver(std::function<void(const MessageBoxCall&)> observer);

// Runs the next message box for real instead of answering it: the box is shown and the script
// acts on it inside the box's own loop (keys, clicks), and the button it pressed is the answer
// (recorded in MessageBoxes like any other). A script that leaves the box open is a fault and
// the box is closed as Esc closes it.
using MessageBoxScript = std::function<void(QDialog&)>;
void QueueMessageBoxScript(MessageBoxScript script);

// Programs are recorded, not started, in test mode. The answer says whether the start succeeds
// and, when it does not, the reason the platform reports.
void SetProgramStartResult(bool started, const std::string& reason = "refused by the test");
// Programs are recorded and then really started (or found not to be startable) as outside
// test mode; message boxes are still answered by the test.
void SetStartProgramsForReal(bool real);
// The status a recorded program ends with once started (0, the default, is success); a
// watched start (WinExecWatched) hears of a failure from the event loop, as from a real one.
void SetProgramExitStatus(int status);
int ProgramExitStatus();
// The beeps of the editor when it takes no more typing (recorded, not sounded, in test mode).
int Beeps();
// Internal: true when the beep was recorded (test mode), false when it is to be sounded.
bool RecordBeep();

// Watched programs (WinExecWatched) that were really started and have not ended yet.
int WatchedPrograms();
const std::vector<ProgramStart>& ProgramStarts();

// Scripts for the next modal dialogs, in order. templateName must match the dialog's template
// (regardless of case); a mismatch cancels the dialog and is counted as a fault.
void QueueDialogScript(const char* templateName, DialogScript script);
int DialogFaults();  // dialogs cancelled for want of a (matching) script, or left open
int PendingDialogScripts();

// Answers for the next file dialogs (Open, Save As): a path, or "" for Cancel.
void QueueFileDialogAnswer(const std::string& path);
struct FileDialogCall {
  bool save;
  std::string answer;
  std::string start;  // where the dialog starts: a folder, or (Save As) a file's path
};
const std::vector<FileDialogCall>& FileDialogs();

// Internal: used by the platform.
bool NextMessageBoxAnswer(const MessageBoxCall& call, int& answer);
bool NextMessageBoxScript(MessageBoxScript& script);
void RecordMessageBox(const MessageBoxCall& call);
// True when the test answered the start (started, and the reason when not); false when the
// platform is to start it.
bool StartProgram(const ProgramStart& start, bool& started, std::string& reason);
bool NextDialogScript(const std::string& templateName, DialogScript& script, bool& fault);
void CountDialogFault();
bool NextFileDialogAnswer(bool save, std::string& path, const std::string& start = "");

}  // namespace testhooks
