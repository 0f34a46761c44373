// The file window: opening, saving and the save question. A file is read as UTF-8 (or
// Windows-1252 when it is not valid UTF-8) and written back with the encoding and line breaks
// it was read with; saving writes a new file beside the old one and renames it over it, so a
// failed save never damages the file on disk.
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/TestHooks.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"

namespace {

constexpr qint64 kMaxReadable = 32766;

// The dialogs start where the user works: in the folder of the current file, Save As with
// the file's own name filled in. Without a file, the current directory.
std::string AskFileName(TWindow* owner, bool save, const std::string& current) {
  QString start;
  if (!current.empty()) {
    const QFileInfo info(QString::fromStdString(current));
    start = save ? info.absoluteFilePath() : info.absolutePath();
  }
  std::string answer;
  if (testhooks::NextFileDialogAnswer(save, answer, start.toStdString())) return answer;
  QWidget* parent = owner->Widget();
  // "*.*" of the old file dialogs meant every file.
  const QString filter = QStringLiteral("All files (*)");
  const QString name =
      save ? QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), start, filter,
                                          nullptr, QFileDialog::DontConfirmOverwrite)
           : QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), start, filter);
  return name.toStdString();
}

const char* AppName() {
  return GetApplicationObject() != nullptr ? GetApplicationObject()->Name.c_str() : "";
}

}  // namespace

TFileWindow::TFileWindow(TWindow* parent, const char* title, const char* fileName)
    : TEditWindow(parent, title), fileName_(fileName != nullptr ? fileName : "") {}

TFileWindow::~TFileWindow() = default;

void TFileWindow::SetupWindow() {
  TEditWindow::SetupWindow();
  UpdateCaption();
}

void TFileWindow::UpdateCaption() {
  const std::string caption =
      Title + " - " + (fileName_.empty() ? std::string("(Untitled)") : fileName_);
  SetCaption(caption.c_str());
}

void TFileWindow::SetFileName(const char* name) {
  fileName_ = name != nullptr ? name : "";
  UpdateCaption();
}

bool TFileWindow::Read(const char* name) {
  QFile file(QString::fromUtf8(name));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  if (size < 1 || size > kMaxReadable) return false;
  const QByteArray bytes = file.readAll();
  if (bytes.size() != size) return false;
  // The editor's text is a C string throughout: a file with a zero byte would be shown cut
  // at it, and saving would lose the rest. Such a file is no text file to edit.
  if (bytes.contains('\0')) return false;
  bool utf8 = true;
  QString text = DecodeText(bytes, utf8);
  crlf_ = text.contains(QStringLiteral("\r\n"));
  utf8_ = utf8;
  bom_ = utf8 && bytes.startsWith("\xEF\xBB\xBF");
  Editor->SetText(text.toUtf8().constData());
  Editor->ClearModify();
  return true;
}

bool TFileWindow::ReplaceWith(const char* name) {
  if (Read(name)) {
    SetFileName(name);
    return true;
  }
  const std::string text = std::string("Unable to read file \"") + name + "\" from disk";
  MessageBox(this, text.c_str(), AppName(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool TFileWindow::Write(const char* name) {
  const int len = Editor->GetTextLen();
  std::string buf(static_cast<size_t>(len) * 4 + 4, '\0');
  Editor->GetText(buf.data(), static_cast<int>(buf.size()));
  QString text = QString::fromUtf8(buf.c_str());
  if (!crlf_) text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  bool utf8 = utf8_;
  QByteArray bytes = EncodeText(text, utf8);
  if (utf8 && bom_) bytes.prepend("\xEF\xBB\xBF");
  QSaveFile file(QString::fromUtf8(name));
  bool ok = file.open(QIODevice::WriteOnly);
  ok = ok && file.write(bytes) == bytes.size();
  ok = ok && file.commit();
  if (!ok) {
    file.cancelWriting();
    const std::string msg = std::string("Unable to write file \"") + name + "\" to disk";
    MessageBox(this, msg.c_str(), AppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  utf8_ = utf8;
  Editor->ClearModify();
  return true;
}

bool TFileWindow::CanClose() {
  if (!Editor->IsModified()) return true;
  const std::string text = fileName_.empty()
                               ? std::string("Untitled file has changed.  Save?")
                               : "File \"" + fileName_ + "\" has changed.  Save?";
  switch (MessageBox(this, text.c_str(), "File Changed", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return CMFileSave();
    case IDNO: return true;
    default: return false;
  }
}

bool TFileWindow::NewFile() {
  if (!CanClose()) return false;
  Editor->SetText("");
  Editor->ClearModify();
  utf8_ = true;
  crlf_ = false;
  bom_ = false;
  SetFileName("");
  return true;
}

void TFileWindow::CMFileOpen() {
  if (!CanClose()) return;
  const std::string name = AskFileName(this, false, fileName_);
  if (!name.empty()) ReplaceWith(name.c_str());
}

bool TFileWindow::CMFileSave() {
  if (fileName_.empty()) return CMFileSaveAs();
  if (!Editor->IsModified()) return true;
  return Write(fileName_.c_str());
}

bool TFileWindow::CMFileSaveAs() {
  const std::string name = AskFileName(this, true, fileName_);
  if (name.empty()) return false;
  if (QFileInfo::exists(QString::fromStdString(name))) {
    const std::string text = "Replace Current \"" + name + "\"?";
    if (MessageBox(this, text.c_str(), "File Changed", MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
  }
  if (!Write(name.c_str())) return false;
  SetFileName(name.c_str());
  return true;
}

void TFileWindow::CMExit() {
  if (Widget() != nullptr) Widget()->close();
}

bool TFileWindow::Command(int id) {
  switch (id) {
    case CM_FILENEW: NewFile(); return true;
    case CM_FILEOPEN: CMFileOpen(); return true;
    case CM_FILESAVE: CMFileSave(); return true;
    case CM_FILESAVEAS: CMFileSaveAs(); return true;
    case CM_EXIT: CMExit(); return true;
    default: return TEditWindow::Command(id);
  }
}
