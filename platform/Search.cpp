// Find, Replace and Next of the edit window, with their own small dialogs.
#include <QWidget>

#include <memory>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/qtcore/Utf8.h"
#include "platform/Dialog.h"
#include "platform/Window.h"

namespace {

constexpr int kTextSize = 81;  // find and replace texts: 80 characters

// Edits the caller's values through references and writes them only in Ok, so leaving the dialog
// any other way keeps them as they were. Without replace_, the edit and boxes of the Replace form
// stay null and with_, prompt_ and all_ are neither read nor written.
class SearchDialog : public TDialog {
 public:
  SearchDialog(TWindow* parent, bool replace, std::string& find, std::string& with,
               bool& caseSensitive, bool& prompt, bool& all)
      : TDialog(parent, replace ? DLG_REPLACE : DLG_FIND),
        replace_(replace),
        find_(find),
        with_(with),
        case_(caseSensitive),
        prompt_(prompt),
        all_(all) {
    findEdit_ = new TEdit(this, ID_FINDEDIT, kTextSize);
    caseBox_ = new TCheckBox(this, ID_CASEBOX);
    if (replace_) {
      withEdit_ = new TEdit(this, ID_REPLACEEDIT, kTextSize);
      promptBox_ = new TCheckBox(this, ID_PROMPTBOX);
      allBox_ = new TCheckBox(this, ID_REPLACEALLBOX);
    }
  }
  void SetupWindow() override {
    findEdit_->SetText(find_.c_str());
    caseBox_->SetCheck(case_ ? 1 : 0);
    if (replace_) {
      withEdit_->SetText(with_.c_str());
      promptBox_->SetCheck(prompt_ ? 1 : 0);
      allBox_->SetCheck(all_ ? 1 : 0);
    }
  }
  void Ok(TMessage& msg) override {
    // Room for 80 characters of up to four UTF-8 bytes each and the terminator: 81 * 4 = 324
    // bytes, of which at most 321 are needed.
    char buf[kTextSize * 4];
    findEdit_->GetText(buf, sizeof buf);
    find_ = buf;
    case_ = caseBox_->GetCheck() != 0;
    if (replace_) {
      withEdit_->GetText(buf, sizeof buf);
      with_ = buf;
      prompt_ = promptBox_->GetCheck() != 0;
      all_ = allBox_->GetCheck() != 0;
    }
    TDialog::Ok(msg);
  }

 private:
  bool replace_;
  std::string& find_;
  std::string& with_;
  bool& case_;
  bool& prompt_;
  bool& all_;
  TEdit* findEdit_ = nullptr;
  TEdit* withEdit_ = nullptr;
  TCheckBox* caseBox_ = nullptr;
  TCheckBox* promptBox_ = nullptr;
  TCheckBox* allBox_ = nullptr;
};

// The search text as the message shows it: at most 60 bytes, never a split character.
std::string Shown(const std::string& text) {
  // The cut may fall short of 60: one ASCII letter followed by two-byte characters gives 59 bytes,
  // as the next character would end at 61.
  return text.substr(0,
                     static_cast<size_t>(Utf8Keep(text.data(), static_cast<int>(text.size()), 60)));
}

}  // namespace

// Lives as long as the window, so each dialog opens with the last accepted values and Next can
// repeat the last command.
struct TEditWindow::SearchState {
  std::string findText;
  std::string replaceText;
  bool caseSensitive = false;
  bool replace = false;
  bool replaceAll = false;
  bool prompt = true;
  bool valid = false;
};

TEditWindow::TEditWindow(TWindow* parent, const char* title)
    : TWindow(parent, title), Editor(new TEdit(this)), search_(std::make_unique<SearchState>()) {}

TEditWindow::~TEditWindow() {
  // The editor goes first, while the window's widget still exists.
  delete Editor;
  delete Widget();
}

void TEditWindow::CMEditFind() {
  SearchState& s = *search_;
  // Stands in for both the prompt and the replace-all reference, which the Find form leaves alone;
  // the remembered choices of Replace therefore survive a Find.
  bool unused = false;
  std::string with;
  if (GetApplication()->ExecDialog(
          new SearchDialog(this, false, s.findText, with, s.caseSensitive, unused, unused)) != IDOK)
    return;
  s.replace = false;
  // OK with an empty text searches for nothing and makes Next open the Find dialog again. Cancel
  // returns earlier, so the previous search stays repeatable.
  s.valid = !s.findText.empty();
  if (s.valid) DoSearch();
}

void TEditWindow::CMEditReplace() {
  SearchState& s = *search_;
  if (GetApplication()->ExecDialog(new SearchDialog(
          this, true, s.findText, s.replaceText, s.caseSensitive, s.prompt, s.replaceAll)) != IDOK)
    return;
  s.replace = true;
  s.valid = !s.findText.empty();
  if (s.valid) DoSearch();
}

// Repeats the last accepted command, which may be a Replace: then it replaces again, with the same
// prompt and replace-all choices.
void TEditWindow::CMEditFindNext() {
  if (search_->valid) DoSearch();
  else CMEditFind();
}

// Runs the search as search_ describes it; callers make sure that findText is not empty.
void TEditWindow::DoSearch() {
  const SearchState& s = *search_;
  const auto notFound = [this, &s] {
    const std::string text = "\"" + Shown(s.findText) + "\" not found.";
    MessageBox(this, text.c_str(), "Find error", MB_OK | MB_ICONEXCLAMATION);
  };
  if (!s.replace) {
    if (Editor->Search(-1, s.findText.c_str(), s.caseSensitive) < 0) notFound();
    return;
  }
  // The whole Replace is one step of the editor's undo.
  TEdit::EditGroup group(Editor);
  // With no questions to ask, the editor replaces everything in one call. All other cases go
  // through the loop below, which handles one match per round.
  if (s.replaceAll && !s.prompt) {
    if (Editor->ReplaceAll(s.findText.c_str(), s.replaceText.c_str(), s.caseSensitive) == 0)
      notFound();
    return;
  }
  // Tells "no match at all" from "no more matches": after two replacements the third search fails
  // with found at 2, and the loop ends without a message.
  int found = 0;
  for (;;) {
    if (Editor->Search(-1, s.findText.c_str(), s.caseSensitive) < 0) {
      if (found == 0) notFound();
      return;
    }
    ++found;
    // Stands when there is no prompt, so a single Replace without one changes the match at once.
    int answer = IDYES;
    if (s.prompt) {
      // The user answers about what the editor shows: this match, and the text as it stands.
      group.Show();
      answer = MessageBox(this, "Replace this occurrence?", "Search/Replace",
                          MB_YESNOCANCEL | MB_ICONQUESTION);
      group.Resume();
    }
    if (answer == IDCANCEL) return;
    // A replacement past the editor's limit ends the Replace, which then changes nothing.
    if (answer == IDYES && !Editor->Insert(s.replaceText.c_str())) return;
    // After No the text is unchanged, so the next round relies on Search going on beyond the match
    // just refused.
    if (!s.replaceAll) return;
  }
}
