// A dialog's one-line edit. It has no line breaks, so its positions are Qt's; it offers no
// search, no edit groups, no context menu of the program's and no marks (the base class's
// answers).
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/EditBackends.h"

namespace {

class LineEditBackend : public EditBackend {
 public:
  LineEditBackend(QLineEdit* edit, int textLen) : e_(edit) {
    if (textLen > 0) e_->setMaxLength(textLen - 1);
  }

  int LineLength(int line) const override { return line == 0 ? TextLen() : 0; }

  bool Line(int line, int /*size*/, QByteArray& text, bool& /*whole*/) const override {
    if (line != 0) return false;
    text = e_->text().toUtf8();
    return true;
  }

  void GetSelection(int& start, int& end) const override {
    if (e_->hasSelectedText()) {
      start = e_->selectionStart();
      end = start + static_cast<int>(e_->selectedText().size());
    } else {
      start = end = e_->cursorPosition();
    }
  }

  void SetSelection(int start, int end) override { e_->setSelection(start, end - start); }
  QString SubText(int start, int end, int /*bufSize*/) const override {
    return e_->text().mid(start, end - start);
  }

  bool DeleteSelection() override {
    if (!e_->hasSelectedText()) return false;
    e_->del();
    return true;
  }

  bool Insert(const QString& text) override {
    e_->insert(text);
    return true;
  }
  QByteArray Text() const override { return e_->text().toUtf8(); }
  int TextLen() const override { return static_cast<int>(e_->text().size()); }

  // The program's own change: no notification.
  void SetText(const char* utf8) override {
    const QString text = QString::fromUtf8(utf8);
    const QSignalBlocker block(e_);
    e_->setText(text);
  }

  void Clear() override { e_->clear(); }
  bool IsModified() const override { return e_->isModified(); }
  void SetModified(bool modified) override { e_->setModified(modified); }
  void Undo() override { e_->undo(); }
  void Redo() override { e_->redo(); }
  void SelectAll() override { e_->selectAll(); }
  void Cut() override { e_->cut(); }
  void Copy() override { e_->copy(); }
  void Paste() override { e_->paste(); }

 private:
  QLineEdit* e_;
};

}  // namespace

std::unique_ptr<EditBackend> MakeLineEditBackend(QLineEdit* edit, int textLen) {
  return std::make_unique<LineEditBackend>(edit, textLen);
}
