/*
 * Builds dialogs and message boxes filled with long sample texts, and draws a built window as an
 * image under an imitation title bar. Two constant tables hold the texts: MakeSampleBox turns an
 * entry of the first into a box, while SampleDialog looks up entries of the second by template and
 * control id. A dialog goes through construction, Build and Fill in that order, and
 * MakeSampleDialog runs all three. Picture knows nothing of the samples and works on whatever
 * widget it is given.
 */
#include "tools/gallery/Gallery.h"

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/MessageBoxWidget.h"
#include "platform/ResourceTypes.h"
#include "platform/Windows.h"
#include "resources/Ids.h"

namespace {

// The style of the entries that only report a problem; those that ask something spell out their
// own set of buttons.
constexpr unsigned kWarn = MB_OK | MB_ICONEXCLAMATION;

// Formatted parts at their widest, as a writer's files and a typed category directory give them.
const std::string kFile =
    "/home/writer/Documents/Stories and letters/a letter to my grandmother about the summer.txt";
// Serves as caption, message text and edit text alike, so changing its length changes several
// boxes and the Directories dialog. It has 63 characters, and with "/CATEGORY.NDX" added the
// caption of that box reaches 76.
const std::string kCatDir = "/home/writer/My own categories/Animals and plants of the garden";
// Goes into the not-found box and into the edits of both the Find and the Replace dialog. Its
// blanks give a message places to wrap, which kLongWord does not.
const std::string kFindText = "the quick brown fox jumps over the lazy dog and ran far away";  // 60
// The parentheses matter: with braces the two values would be taken as a list of characters, and
// as 120 is the code of 'x' the word would be just "xx".
const std::string kLongWord(120, 'x');  // a word of the sentence with no blank in it
const std::string kHelp = "/usr/local/share/tessarin/help";

}  // namespace

// One entry (or more, for texts that vary) per MessageBox call of the program, in source
// order per file. Add an entry beside the call when adding a box.
const std::vector<MessageSample>& MessageSamples() {
  // Built on the first call from the strings above, so it must not be called while another source
  // file's globals are being initialized, when those strings may not exist yet. The order shows
  // outside: the gallery program numbers its pictures by position, "about" giving
  // box-01-about.png, so an entry put in the middle renumbers the pictures after it.
  // TESSARIN_VERSION has to be a string literal, as it is joined to its neighbours by the
  // compiler.
  static const std::vector<MessageSample> samples = {
      // app/ShellCommands.cpp
      {"app/ShellCommands.cpp", "about", "About Tessarin",
       "Tessarin " TESSARIN_VERSION "\n\nA creativity editor: mark a word and let Tessarin put "
       "words from categories in its place.",
       MB_OK | MB_ICONINFORMATION},
      // platform/Application.cpp
      {"platform/Application.cpp", "main-window-error", "Tessarin",
       "Error received: error code = -4\nOK to proceed ?", MB_YESNO | MB_ICONSTOP},
      // platform/FileWindow.cpp
      {"platform/FileWindow.cpp", "unable-to-read", "Tessarin",
       "Unable to read file \"" + kFile + "\" from disk: not a regular file", kWarn},
      {"platform/FileWindow.cpp", "unable-to-read-too-large", "Tessarin",
       "Unable to read file \"" + kFile +
           "\" from disk: it is larger than the editor's limit "
           "of 32,766 bytes; open it in another program",
       kWarn},
      {"platform/FileWindow.cpp", "unable-to-write", "Tessarin",
       "Unable to write file \"" + kFile + "\" to disk: No space left on device", kWarn},
      {"platform/FileWindow.cpp", "unable-to-write-in-place", "Tessarin",
       "Unable to write file \"" + kFile +
           "\" to disk: No space left on device. Its old "
           "contents are kept in \"/home/writer/.cache/tessarin/a letter to my grandmother about "
           "the summer.txt.12345.1766412345678.old\"",
       kWarn},
      {"platform/FileWindow.cpp", "file-changed", "File Changed",
       "File \"" + kFile + "\" has changed.  Save?", MB_YESNOCANCEL | MB_ICONQUESTION},
      {"platform/FileWindow.cpp", "untitled-changed", "File Changed",
       "Untitled file has changed.  Save?", MB_YESNOCANCEL | MB_ICONQUESTION},
      {"platform/FileWindow.cpp", "changed-on-disk", "File Changed",
       "File \"" + kFile + "\" has changed on disk since it was opened.  Overwrite it?",
       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2},
      {"platform/FileWindow.cpp", "replace-current", "File Changed",
       "Replace Current \"" + kFile + "\"?", MB_YESNO | MB_ICONQUESTION},
      // platform/Search.cpp
      {"platform/Search.cpp", "not-found", "Find error", "\"" + kFindText + "\" not found.", kWarn},
      {"platform/Search.cpp", "replace-occurrence", "Search/Replace", "Replace this occurrence?",
       MB_YESNOCANCEL | MB_ICONQUESTION},
      // platform/WinExec.cpp
      {"platform/WinExec.cpp", "cannot-start-dict", "Tessarin",
       "Could not start tessarin-dict: no program of that name was found in the search path "
       "(PATH).",
       kWarn},
      {"platform/WinExec.cpp", "cannot-start-writer", "Tessarin",
       "Could not start /opt/word processor/bin/wp: Permission denied.", kWarn},
      {"platform/WinExec.cpp", "missing-help", "Tessarin",
       "Could not open the help document tsreadme.wri: it is not in " + kHelp + ".", kWarn},
      // categories/Loaders.cpp
      {"categories/Loaders.cpp", "no-category-index", kCatDir + "/CATEGORY.NDX",
       "Couldn't Open Category Index!", kWarn},
      {"categories/Loaders.cpp", "no-category-file", kCatDir + "/DINOSAUR.CAT",
       "Couldn't Open Category File!", kWarn},
      {"categories/Loaders.cpp", "no-word-index", kCatDir + "/WORD.NDX",
       "Couldn't Open File.  No such file or directory", kWarn},
      {"categories/Loaders.cpp", "no-indexed-file", kCatDir + "/DINOSAUR.CAT",
       "Couldn't Open File. Permission denied", kWarn},
      {"categories/Loaders.cpp", "no-words", "", "Could not open DINOSAUR", kWarn},
      // substitute/Substitute.cpp
      {"substitute/Substitute.cpp", "word-not-found", "", "Word not found in any category", kWarn},
      {"substitute/Substitute.cpp", "continue-search", "", "Continue Search?", MB_YESNO},
      {"substitute/Substitute.cpp", "no-word-in-category", "",
       "No word of the text is in a category of " + kCatDir + ".", kWarn},
      // substitute/InPlace.cpp
      {"substitute/InPlace.cpp", "word-menu-no-word-index", kCatDir + "\\WORD.NDX",
       "Couldn't Open File.  No such file or directory", kWarn},
      // merge/Merge.cpp
      {"merge/Merge.cpp", "merge-one-line", "",
       "The Merge feature only works for text highlighted on the same line.", kWarn},
      {"merge/Merge.cpp", "merge-mark-too-long", "",
       "The Merge feature only works for a marked word of 49 characters or less.", kWarn},
      {"merge/Merge.cpp", "merge-too-many-lines", "",
       "The Merge feature is only intended for use with sentences or paragraphs of 10 lines or "
       "less.  Please try again with less text.",
       kWarn},
      {"merge/Merge.cpp", "merge-line-too-long", "",
       "The Merge feature only works for lines of 199 characters or less.", kWarn},
      {"merge/Merge.cpp", "merge-first-sentence", "",
       "To repeat the merge, select a word in the first sentence.", kWarn},
      {"merge/Merge.cpp", "merge-no-category", "", "Word not found in any category", kWarn},
      // automerge/AutoMerge.cpp
      {"automerge/AutoMerge.cpp", "automerge-too-many-words", "Auto Merge",
       "Auto Merge works on at most 50 words; this text has more.", kWarn},
      {"automerge/AutoMerge.cpp", "automerge-word-too-long", "Auto Merge",
       "The word \"" + kLongWord +
           "\" is too long for Auto Merge: words of at most 19 characters can be merged.",
       kWarn},
      {"automerge/AutoMerge.cpp", "automerge-write-failed", "Auto Merge",
       "Unable to write the merged sentences to \"" + kFile + "\": No space left on device", kWarn},
      {"automerge/AutoMerge.cpp", "automerge-replace", "Auto Merge",
       "Auto Merge will replace the contents of \"" + kFile +
           "\" with the merged sentences.  Continue?",
       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2},
      {"automerge/AutoMerge.cpp", "automerge-unsaved", "Auto Merge",
       "The Auto Merge output will replace the unsaved text in the editor.",
       MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2},
      {"automerge/AutoMerge.cpp", "automerge-too-large", "Auto Merge",
       "2,209 sentences were written to " + kFile +
           "; it is larger than the editor's limit of 32,766 bytes.",
       kWarn},
      {"automerge/AutoMerge.cpp", "automerge-opener-failed", "Auto Merge",
       "2,209 sentences were written to " + kFile +
           "; xdg-open could not show it (it ended with status 4).",
       kWarn},
      // automerge/AutoMergeDialogs.cpp
      {"automerge/AutoMergeDialogs.cpp", "automerge-too-many-selected", "Auto Merge",
       "Select at most 5 words.", kWarn},
  };
  return samples;
}

// Runtime texts and list items at their widest. A control with no entry of its own: a list gets
// kListItems, a static or button keeps its template text.
const std::vector<ControlSample>& ControlSamples() {
  // An entry is found by template and id together, since ids recur: ID_WORDLISTBOX and ID_FINDEDIT
  // each stand in two templates. The texts must not be empty for a static or an edit, whose first
  // text is taken unchecked. An entry for a control that is neither a list, a left-aligned text
  // nor an edit has no effect.
  static const std::vector<ControlSample> samples = {
      {DLG_CATEGORIES,
       ID_WORDLISTBOX,
       {"gross domestic product", "taking out the rubbish",
        "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"}},  // words: 32 characters
      {DLG_AUTOMERGEWORDS, ID_PROMPTTEXT, {"Select up to 5 words to substitute"}},
      {DLG_AUTOMERGEWORDS,
       ID_SENTLISTBOX,
       {"Counterrevolutions", "WWWWWWWWWWWWWWWWWWW"}},  // sentence words: 19
      {DLG_AUTOMERGECATEGORIES,
       ID_WORDTEXT,
       {"WWWWWWWWWWWWWWWWWWW"}},  // a sentence word: 19 characters
      {DLG_AUTOMERGECATEGORIES,
       ID_WORDLISTBOX,
       {"gross domestic product", "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"}},
      {DLG_AUTOMERGECATEGORIES, ID_COUNTTEXT, {"Sentences to write: 1234567"}},
      {DLG_DIRECTORIES, ID_DIREDIT, {kCatDir}},
      {DLG_FIND, ID_FINDEDIT, {kFindText}},
      {DLG_REPLACE, ID_FINDEDIT, {kFindText}},
      {DLG_REPLACE, ID_REPLACEEDIT, {kFindText}},
  };
  return samples;
}

namespace {

// Category names: at most 39 characters (the shipped data's longest, and the widest possible).
const std::vector<std::string> kListItems = {
    "ANIMALS",
    "DETERGENTS AND BRUSHES",
    "DINOSAURS AND FOSSILS OF THE MESOZOIC E",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
};

// Returns the entry for one control, or nullptr when it has none. The pointer leads into the
// static table, so it stays valid and is not to be deleted.
const ControlSample* SampleOf(const char* templateName, int id) {
  // The first match wins, so a second entry for the same control would be ignored. The names are
  // compared as strings because equal names may lie at different addresses.
  for (const ControlSample& s : ControlSamples())
    if (std::string(s.templateName) == templateName && s.id == id) return &s;
  return nullptr;
}

// A dialog that makes control objects for the template's controls it has texts for. The
// constructor only notes which text belongs to which control; Fill puts them in later, once Build
// has succeeded.
class SampleDialog : public TDialog {
 public:
  SampleDialog(const DialogTemplate& t) : TDialog(nullptr, t.name) {
    for (const ControlTemplate& c : t.controls) {
      const ControlSample* sample = SampleOf(t.name, c.id);
      // Lists are handled first and without asking for a sample, so that no list is left empty;
      // the other kinds get an object only if they have an entry.
      if (c.kind == ControlKind::ListBox) {
        auto* list = new TListBox(this, c.id);
        // The items are copied into the pair, whichever of the two sources they come from.
        lists_.push_back({list, sample != nullptr ? sample->texts : kListItems});
      } else if (sample != nullptr &&
                 (c.kind == ControlKind::LText || c.kind == ControlKind::Edit)) {
        // An edit is wrapped as a TStatic too, since setting its text is all that is needed here.
        // Texts after the first are not used.
        statics_.push_back({new TStatic(this, c.id), sample->texts.front()});
      }
    }
  }
  // Meant to be called once, after Build; MakeSampleDialog sees to both.
  void Fill() {
    for (auto& [list, items] : lists_)
      for (const std::string& item : items) list->AddString(item.c_str());
    for (auto& [text, value] : statics_) text->SetText(value.c_str());
  }

 private:
  // The pointers are for Fill's use only; this class does not delete the controls through them.
  std::vector<std::pair<TListBox*, std::vector<std::string>>> lists_;
  std::vector<std::pair<TStatic*, std::string>> statics_;
};

}  // namespace

// Gives nullptr both for an unknown template and for one that fails to build; the gallery program
// counts either as a failed picture.
std::unique_ptr<TDialog> MakeSampleDialog(const char* templateName) {
  const DialogTemplate* t = FindDialogTemplate(templateName);
  if (t == nullptr) return nullptr;
  auto dialog = std::make_unique<SampleDialog>(*t);
  // On failure the unique_ptr destroys the half-made dialog on the way out.
  if (!dialog->Build()) return nullptr;
  dialog->Fill();
  return dialog;
}

// The box has no parent to delete it, so the caller owns it; the gallery program puts it into a
// unique_ptr at once. The sample's strings are read as UTF-8.
QDialog* MakeSampleBox(const MessageSample& sample) {
  return MakeMessageBox(nullptr, QString::fromStdString(sample.text),
                        QString::fromStdString(sample.caption), sample.style);
}

// Sizes and positions below are in logical pixels; only the image's own size is in device pixels.
QImage Picture(QWidget* window) {
  // Grabbing a widget leaves out the window manager's frame, which is why the title bar has to be
  // drawn by hand.
  const QPixmap contents = window->grab();
  const qreal dpr = contents.devicePixelRatio();
  QFont title = window->font();
  title.setBold(true);
  const QFontMetrics fm(title);
  // The caption is centred vertically, so the extra 12 leaves about 6 pixels above and below it.
  const int strip = fm.height() + 12;
  const int width = window->width();
  // At a ratio of 2, a window of 400 by 200 with a strip of 30 gives an image of 800 by 460.
  QImage image(QSize(width, strip + window->height()) * dpr, QImage::Format_ARGB32);
  // Must be set before the painter starts, so that it draws in logical units; otherwise at scale 2
  // the picture would fill only the top left quarter.
  image.setDevicePixelRatio(dpr);
  // A new QImage holds undefined pixels, so it is filled before anything is drawn.
  image.fill(Qt::white);
  QPainter p(&image);
  p.fillRect(QRect(0, 0, width, strip), QColor(0x3c, 0x5a, 0x8c));
  p.setPen(Qt::white);
  p.setFont(title);
  // The caption where a title bar puts it, beside the room CaptionWidthNeeded leaves for the
  // window manager's icon and buttons (drawn as a grey block at the right).
  const int buttons = 128 - 16;
  // With buttons at 112, a window 400 wide gets its block from 296 to 396, leaving 4 pixels at the
  // right edge.
  p.fillRect(QRect(width - buttons + 8, 3, buttons - 12, strip - 6), QColor(0x9a, 0xa8, 0xc0));
  // Cuts the caption 8 pixels before the block: at a width of 400 it may show from 8 to 288. The
  // clip does the cutting, as the text rectangle below reaches past the block.
  p.setClipRect(QRect(8, 0, width - buttons - 8, strip));
  p.drawText(QRect(8, 0, width, strip), Qt::AlignLeft | Qt::AlignVCenter, window->windowTitle());
  // Without this the contents would be clipped to the caption's area and not appear below the
  // strip.
  p.setClipping(false);
  // The pixmap carries its own ratio, so it takes up the window's logical size and fills the image
  // exactly below the strip.
  p.drawPixmap(0, strip, contents);
  // Ends painting before the image is handed back, so that no painter is still active on it.
  p.end();
  return image;
}
