// The box MessageBox shows, for the platform and for the checks and the gallery that look at
// every box: an icon, the whole text (broken into lines where it is long, anywhere within a word
// that is longer than a line), and the buttons of the style in the old order (OK; OK Cancel;
// Yes No; Yes No Cancel). The box is at least as wide as its caption needs. The focused button
// is the default one, so Enter presses it; at first the style's default button (MB_DEFBUTTON2,
// MB_DEFBUTTON3, else the first) has the focus. Esc and closing the box answer Cancel, or No
// in a Yes/No box, or OK in an OK box.
#pragma once

class QDialog;
class QString;
class QWidget;

// Object names of the box's parts (the text is a QLabel, the buttons QPushButtons).
inline constexpr char kMessageBoxTextName[] = "tessarin_msgbox_text";
inline constexpr char kMessageBoxIconName[] = "tessarin_msgbox_icon";

// A new box, not yet shown; exec() or result() gives IDOK, IDCANCEL, IDYES or IDNO. The box
// keeps the original text in its property "messageText" (the label holds it broken into lines).
QDialog* MakeMessageBox(QWidget* parent, const QString& text, const QString& caption,
                        unsigned style);

// The width in pixels the title bar needs to show the caption in full, as the box estimates
// it: the caption's text in the box's font and room for the window manager's buttons.
int CaptionWidthNeeded(const QWidget* box, const QString& caption);

// Makes MessageBox show its boxes on the screen (and lets test mode answer them), in place of
// the standard-error form of platform/core. The application object and test mode install it.
void InstallMessageBoxWidget();
