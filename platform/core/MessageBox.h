// The message function: a box with a text, a caption and buttons, and the answer the user gave.
// It is declared here, below the widgets, so that code without windows (the category loaders,
// the command-line tools) can tell of a failure the way the whole program does. Its on-screen
// form is the widgets platform's (platform/MessageBoxWidget.h), which installs it with the
// application object and with test mode; until then the box is written to standard error.
#pragma once

class TWindow;

// Message box styles (buttons in the low nibble, icon in the next one).
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_OKCANCEL = 0x0001;
constexpr unsigned MB_YESNOCANCEL = 0x0003;
constexpr unsigned MB_YESNO = 0x0004;
constexpr unsigned MB_ICONHAND = 0x0010;  // stop sign
constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned MB_ICONQUESTION = 0x0020;
constexpr unsigned MB_ICONEXCLAMATION = 0x0030;  // warning
constexpr unsigned MB_ICONASTERISK = 0x0040;     // information
constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
// The default button (Enter, and the focus when the box opens): the first one unless one of
// these names the second or third.
constexpr unsigned MB_DEFBUTTON1 = 0x0000;
constexpr unsigned MB_DEFBUTTON2 = 0x0100;
constexpr unsigned MB_DEFBUTTON3 = 0x0200;
// The box is shown and the call returns IDOK at once: nothing waits for it, so the rest of
// the program stays usable while it is open (used for the About box).
constexpr unsigned MB_MODELESS = 0x8000;

// Results of MessageBox and of modal dialogs.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a message box. owner is the window it belongs to, or nullptr for none. Returns the
// button pressed (IDOK, IDCANCEL, IDYES, IDNO). Without a graphical application (command-line
// tools) it writes "caption: text" to standard error and answers IDOK, or IDNO for a question.
int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned style);
// How many message boxes this process has shown (command-line tools report failures by it).
int MessageBoxesShown();

// The answer of a box that nobody answers: IDOK, IDNO for a Yes/No question, IDCANCEL for
// Yes/No/Cancel and for OK/Cancel whose default button is Cancel.
int DefaultMessageBoxAnswer(unsigned style);
// The standard-error form: writes "caption: text" and a line break to standard error and
// returns DefaultMessageBoxAnswer(style).
int MessageBoxToStandardError(const char* text, const char* caption, unsigned style);

// The form MessageBox hands each box to, with text and caption never nullptr (they are counted
// by then). nullptr, the start value, is the standard-error form.
using MessageBoxForm = int (*)(TWindow* owner, const char* text, const char* caption,
                               unsigned style);
void SetMessageBoxForm(MessageBoxForm form);
