// The file window: opening, saving and the save question. A file is read as UTF-16 when it
// begins with its byte order mark, else as UTF-8 (or Windows-1252 when it is not valid UTF-8),
// and written back with the encoding and the line breaks it was read with, line by line. Saving
// replaces the file atomically, or writes it in place after keeping a copy of the old contents
// (FileIO.h), so a failed save never loses the file on disk; a file another program changed since
// it was read or saved is overwritten only when the user agrees.
#include <sys/stat.h>

#include <algorithm>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QFileInfo>
#include <QWidget>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/core/FileIO.h"
#include "platform/qtcore/TextCodec.h"
#include "platform/qtcore/Utf8.h"
#include "platform/MenuImpl.h"
#include "platform/Settings.h"
#include "platform/TestHooks.h"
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
      save ? QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), start, filter, nullptr,
                                          QFileDialog::DontConfirmOverwrite)
           : QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), start, filter);
  return name.toStdString();
}

const char* AppName() {
  return GetApplicationObject() != nullptr ? GetApplicationObject()->Name.c_str() : "";
}

// The editor's lines as they are now.
QStringList EditorLines(TEdit& editor) {
  const int len = editor.GetTextLen();
  std::string buf(static_cast<size_t>(len) * 4 + 4, '\0');
  editor.GetText(buf.data(), static_cast<int>(buf.size()));
  return Utf8Text(buf.c_str()).split(QStringLiteral("\r\n"));
}

}  // namespace

TFileWindow::TFileWindow(TWindow* parent, const char* title, const char* fileName)
    : TEditWindow(parent, title),
      fileName_(fileName != nullptr ? fileName : ""),
      file_(std::make_unique<TextFile>()) {}

TFileWindow::~TFileWindow() = default;

void TFileWindow::SetupWindow() {
  TEditWindow::SetupWindow();
  UpdateCaption();
  ShowRecentFiles();
  // The text never grows past what File Open reads, as the file would be saved: the editor
  // never saves a file it would then refuse to open.
  Editor->LimitSavedSize(kMaxReadable, file_.get(), [this] {
    MessageBox(this, "The text would pass 32,766 bytes; nothing was inserted.", AppName(),
               MB_OK | MB_ICONEXCLAMATION);
  });
}

void TFileWindow::UpdateCaption() {
  const std::string caption =
      Title + " - " + (fileName_.empty() ? std::string("(Untitled)") : fileName_);
  SetCaption(caption.c_str());
  // A screen reader names the editor by its file.
  if (Editor != nullptr && Editor->Widget() != nullptr)
    Editor->Widget()->setAccessibleName(QString::fromStdString(
        fileName_.empty() ? std::string("Untitled")
                          : QFileInfo(QString::fromStdString(fileName_)).fileName().toStdString()));
}

void TFileWindow::SetFileName(const char* name) {
  fileName_ = name != nullptr ? name : "";
  UpdateCaption();
}

bool TFileWindow::Read(const char* name, std::string& reason) {
  std::string bytes;
  struct stat st {};
  bool tooLarge = false;
  if (!ReadRegularFile(name, kMaxReadable, bytes, st, reason, tooLarge)) {
    // The program's own large outputs (a Complex Auto Merge) are such files.
    if (tooLarge)
      reason = "it is larger than the editor's limit of 32,766 bytes; open it in another program";
    return false;
  }
  // The editor's text is a C string throughout: a file with a zero character would be shown
  // cut at it, and saving would lose the rest. Such a file is no text file to edit. (The zero
  // bytes of UTF-16 are no zero characters.)
  TextFile file = DecodeTextFile(QByteArray::fromStdString(bytes));
  if (HoldsZeroCharacter(file)) {
    reason = "it holds a zero byte and is not a text file";
    return false;
  }
  Editor->SetText(file.lines.join('\n').toUtf8().constData());
  Editor->ClearModify();
  *file_ = std::move(file);
  stamp_ = {true, name, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  return true;
}

bool TFileWindow::ChangedOnDisk() const {
  if (!stamp_.known || stamp_.path != fileName_) return false;
  struct stat st {};
  // A file that is gone loses nothing when it is written again.
  if (::stat(fileName_.c_str(), &st) != 0) return false;
  const DiskStamp now{true,       fileName_,         st.st_dev,         st.st_ino,
                      st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  return !(now == stamp_);
}

bool TFileWindow::ReplaceWith(const char* name) {
  std::string reason;
  if (Read(name, reason)) {
    SetFileName(name);
    RememberRecent(name);
    return true;
  }
  const std::string text = std::string("Unable to read file \"") + name + "\" from disk: " + reason;
  MessageBox(this, text.c_str(), AppName(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool TFileWindow::Write(const char* name) {
  TextFile file = *file_;
  const QByteArray bytes = EncodeTextFile(EditorLines(*Editor), file);
  std::string reason;
  std::string backup;
  if (!SaveTextFile(name, std::string_view(bytes.constData(), bytes.size()), reason, backup)) {
    std::string msg = std::string("Unable to write file \"") + name + "\" to disk: " + reason;
    if (!backup.empty()) msg += ". Its old contents are kept in \"" + backup + "\"";
    MessageBox(this, msg.c_str(), AppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  *file_ = std::move(file);
  struct stat st {};
  if (::stat(name, &st) == 0)
    stamp_ = {true, name, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  else stamp_ = {};
  Editor->ClearModify();
  RememberRecent(name);
  return true;
}

std::vector<std::string> TFileWindow::RecentFiles() const {
  std::vector<std::string> files = GetSettingList("RecentFiles");
  if (files.size() > static_cast<size_t>(kRecentFiles)) files.resize(kRecentFiles);
  return files;
}

void TFileWindow::RememberRecent(const std::string& name) {
  const std::string path = QFileInfo(QString::fromStdString(name)).absoluteFilePath().toStdString();
  std::vector<std::string> files = RecentFiles();
  std::erase(files, path);
  files.insert(files.begin(), path);
  if (files.size() > static_cast<size_t>(kRecentFiles)) files.resize(kRecentFiles);
  SetSettingList("RecentFiles", files);
  ShowRecentFiles();
}

// The Recent Files submenu: each file by its name, its full path as the entry's tooltip.
void TFileWindow::ShowRecentFiles() {
  TMenu* menu = GetMenu(this);
  if (menu == nullptr || menu->recentFiles == nullptr) return;
  QMenu* sub = menu->recentFiles;
  sub->clear();
  const std::vector<std::string> files = RecentFiles();
  for (size_t i = 0; i < files.size(); ++i) {
    const QString path = QString::fromStdString(files[i]);
    QString name = QFileInfo(path).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* a = sub->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
    a->setToolTip(path);
    a->setStatusTip(path);
    const int command = CM_FILERECENT1 + static_cast<int>(i);
    QObject::connect(a, &QAction::triggered, sub, [this, command] { Command(command); });
  }
  sub->setEnabled(!files.empty());
}

void TFileWindow::OpenRecent(int index) {
  std::vector<std::string> files = RecentFiles();
  if (index < 0 || index >= static_cast<int>(files.size())) return;
  const std::string path = files[static_cast<size_t>(index)];
  if (!QFileInfo::exists(QString::fromStdString(path))) {
    files.erase(files.begin() + index);
    SetSettingList("RecentFiles", files);
    ShowRecentFiles();
    const std::string text =
        "\"" + path + "\" is no longer there; it is taken off the recent files.";
    MessageBox(this, text.c_str(), AppName(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  OpenFile(path.c_str());
}

bool TFileWindow::OpenFile(const char* name) {
  if (!CanClose()) return false;
  return ReplaceWith(name);
}

bool TFileWindow::CanClose() {
  if (!Editor->IsModified()) return true;
  const std::string text = fileName_.empty() ? std::string("Untitled file has changed.  Save?")
                                             : "File \"" + fileName_ + "\" has changed.  Save?";
  switch (MessageBox(this, text.c_str(), "File Changed", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return CMFileSave();
    case IDNO:
      return true;
    default:
      return false;
  }
}

bool TFileWindow::NewFile() {
  if (!CanClose()) return false;
  Editor->SetText("");
  Editor->ClearModify();
  *file_ = TextFile();
  stamp_ = {};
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
  // Another program wrote the file since it was read or saved here: saving would throw its
  // work away unasked.
  if (ChangedOnDisk()) {
    const std::string text =
        "File \"" + fileName_ + "\" has changed on disk since it was opened.  Overwrite it?";
    // No is the default: Enter must not throw the other program's work away.
    if (MessageBox(this, text.c_str(), "File Changed",
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return false;
  }
  return Write(fileName_.c_str());
}

bool TFileWindow::CMFileSaveAs() {
  const std::string name = AskFileName(this, true, fileName_);
  if (name.empty()) return false;
  // A link whose target is missing is asked about too: saving writes that target.
  const QFileInfo info(QString::fromStdString(name));
  if (info.exists() || info.isSymLink()) {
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
    case CM_FILEOPEN:
      CMFileOpen();
      return true;
    case CM_FILESAVE:
      CMFileSave();
      return true;
    case CM_FILESAVEAS:
      CMFileSaveAs();
      return true;
    case CM_EXIT:
      CMExit();
      return true;
    default:
      if (id >= CM_FILERECENT1 && id < CM_FILERECENT1 + kRecentFiles) {
        OpenRecent(id - CM_FILERECENT1);
        return true;
      }
      return TEditWindow::Command(id);
  }
}
