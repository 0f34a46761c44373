// Every dialog and every message box of the program, as a person sees them: the clipped-text
// check (tests/ui/test_clipping) and the PNG gallery (tools/gallery.sh) both build them from
// here.
//
// Dialogs come from the templates themselves (AllDialogTemplates), filled with sample
// contents as wide as the program fills them. Message boxes come from the catalog in
// Gallery.cpp, one entry or more per MessageBox call of the program: a new box is added there
// (test_clipping fails while a source file has more MessageBox calls than entries).
#pragma once

#include <memory>
#include <string>
#include <vector>

class QDialog;
class QImage;
class QWidget;
class TDialog;

struct MessageSample {
  const char* source;  // the file of the MessageBox call, from the repository's top
  const char* name;    // a short name for the picture's file
  std::string caption;
  std::string text;  // with its formatted parts at their widest (long paths, long words)
  unsigned style;
};

// The catalog of the program's message boxes.
const std::vector<MessageSample>& MessageSamples();

// Texts the program puts into a dialog's controls while it runs, at their widest, and the items
// its lists hold. Each entry is one control of one template.
struct ControlSample {
  const char* templateName;
  int id;
  std::vector<std::string> texts;  // a static's text, or a list's items
};
const std::vector<ControlSample>& ControlSamples();

// The dialog of a template, built and filled with its samples (every list gets the list
// samples when it has none of its own); not shown. nullptr for an unknown template.
std::unique_ptr<TDialog> MakeSampleDialog(const char* templateName);
// The message box of a sample, not shown.
QDialog* MakeSampleBox(const MessageSample& sample);

// A picture of a window as shown: the window's contents under a strip that stands for its title
// bar, with the caption in it as wide as the window is (a cut caption shows cut).
QImage Picture(QWidget* window);
