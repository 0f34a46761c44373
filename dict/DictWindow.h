// The category editor's window: one category directory, its categories in index order on the
// left with a filter, the selected category's words on the right. Every edit is one step of the
// undo stack; nothing reaches the disk before Save.
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QUndoStack>

#include <functional>
#include <string>
#include <vector>

#include "categories/CategoryStore.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class DictWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit DictWindow(QWidget* parent = nullptr);

  // Where the window asks the user; tests answer here instead. By default the real boxes and
  // file dialogs.
  struct Hooks {
    std::function<QMessageBox::StandardButton(QMessageBox::Icon, const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        ask;
    std::function<QString(const QString& caption)> chooseDirectory;
    std::function<QString(bool save, const QString& caption)> chooseFile;
  };
  Hooks hooks;

  // Opens the directory at path (made on the first Save when it does not exist), after asking
  // about unsaved changes. False when the user cancelled or it could not be read.
  bool OpenDirectory(const QString& path);
  // An empty, untitled directory; Save asks where it goes.
  bool NewDirectory();
  // Saves; false when refused, cancelled or failed (every edit is kept then).
  bool Save();
  bool ImportFrom(const QString& path);
  bool ExportTo(const QString& path);

  // The edits, as the buttons and menus run them. Each is one undo step; a refusal is shown
  // beside the field it concerns, which keeps the focus, and changes nothing.
  bool AddCategory();     // named by the name field
  bool RenameCategory();  // the selected one, to the name field
  bool DeleteCategory();
  bool MoveCategory(int delta);
  bool AddWord();                        // the word field, after the selected word
  bool PasteWords(const QString& text);  // one per line, or separated by commas
  bool EditWord(int row, const QString& text);
  bool DeleteWord();
  bool MoveWord(int delta);

  const std::vector<catstore::Category>& Cats() const { return cats_; }
  QString DirectoryPath() const { return dir_; }
  bool ReadOnly() const { return readOnly_; }
  QUndoStack& Undo() { return undo_; }
  int CurrentCategory() const { return cur_; }
  void SelectCategory(int index);
  void SelectWord(int row);

  // Widgets, for keyboard focus and for tests.
  QLineEdit* filterEdit = nullptr;
  QLabel* holdersLabel = nullptr;
  QListWidget* catList = nullptr;
  QLineEdit* nameEdit = nullptr;
  QLabel* nameReason = nullptr;
  QListWidget* wordList = nullptr;
  QLineEdit* wordEdit = nullptr;
  QLabel* wordReason = nullptr;
  QLabel* notice = nullptr;

  // Tests: the file-system calls of a save (the system's when null).
  catstore::FileSystem* fileSystem = nullptr;
  // The categories of the directory that are kept as they are on disk.
  const std::vector<catstore::Carried>& Carried() const { return carried_; }
  // Whether a directory can be written; by default the system's answer for this process.
  std::function<bool(const QString&)> canWrite;

  // Sets the whole state of the categories (the undo steps use it).
  void SetState(const std::vector<catstore::Category>& cats, int cur, int word);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildUi();
  void BuildMenus();
  void Apply(const QString& text, std::vector<catstore::Category> cats, int cur, int word);
  void RenderCats();
  void RenderWords();
  void RenderHolders();
  void UpdateTitle();
  bool MaybeSave();
  void Refuse(QLineEdit* field, QLabel* label, const QString& reason);
  void ClearReasons();
  QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& text,
                                  QMessageBox::StandardButtons buttons);
  bool SaveInto(const QString& target, bool copy);
  bool OfferReload(const QString& why);
  QString WordProblemAt(int row, const QString& text) const;
  int WordRow() const;

  std::vector<catstore::Category> cats_;
  int cur_ = -1;
  QString dir_;  // on disk, absolute; empty for an untitled directory
  bool readOnly_ = false;
  bool shipped_ = false;  // one of the shipped directories: read-only whatever its permissions
  std::vector<std::string> files_;          // the category files the directory names on disk
  std::vector<catstore::Carried> carried_;  // categories kept as they are on disk
  catstore::DirectoryIdentity identity_;    // the directory as it was read or saved
  bool identityKnown_ = false;
  QUndoStack undo_;
};
