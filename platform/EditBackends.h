// Platform internal: what a TEdit does, by the widget it is bound to. TEdit keeps the program's
// side of every operation (buffers, UTF-8, line breaks given as "\r\n", the checks of its
// arguments) and hands the rest to one of these: the editor of a window (many lines, on a
// QPlainTextEdit, in platform/Edit.cpp) or a dialog's one-line edit (on a QLineEdit, in
// platform/EditBackends.cpp). The base class itself is an edit without a widget: one empty
// line that keeps nothing.
//
// Positions are the program's (a line break counting two); texts handed in have "\n" as their
// only line break; texts handed out have "\n" too unless said otherwise.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>

#include "platform/Controls.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;
struct TextFile;

class EditBackend {
 public:
  EditBackend() = default;
  virtual ~EditBackend() = default;
  EditBackend(const EditBackend&) = delete;
  EditBackend& operator=(const EditBackend&) = delete;

  virtual int NumLines() const { return 1; }
  virtual int LineLength(int /*line*/) const { return 0; }
  virtual int LineIndex(int line) const { return line == 0 ? 0 : -1; }
  virtual int LineFromPos(int /*pos*/) const { return 0; }
  // The UTF-8 text of a line; false when there is no such line. Of a line longer than size
  // characters it may give only enough to fill size bytes, and then sets whole to false.
  virtual bool Line(int /*line*/, int /*size*/, QByteArray& /*text*/, bool& /*whole*/) const {
    return true;
  }
  virtual void GetSelection(int& start, int& end) const { start = end = 0; }
  virtual void SetSelection(int /*start*/, int /*end*/) {}
  // The text of [start, end) (start < end); at least the first bufSize bytes' worth of it.
  virtual QString SubText(int /*start*/, int /*end*/, int /*bufSize*/) const { return {}; }
  virtual bool DeleteSelection() { return false; }
  // False when the text was refused (it would pass the editor's limit): nothing was changed.
  virtual bool Insert(const QString& /*text*/) { return true; }
  // needle is not empty and has no line break.
  virtual int Search(int /*start*/, const QString& /*needle*/, Qt::CaseSensitivity) { return -1; }
  // The number of matches replaced; -1 when the replacements were refused (they would pass
  // the editor's limit) and nothing was changed.
  virtual int ReplaceAll(const QString& /*needle*/, const QString& /*with*/, Qt::CaseSensitivity) {
    return 0;
  }
  // The whole text as UTF-8 with "\r\n" line breaks.
  virtual QByteArray Text() const { return {}; }
  virtual int TextLen() const { return 0; }
  virtual void SetText(const char* /*utf8*/) {}
  virtual void Clear() {}
  virtual bool IsModified() const { return false; }
  virtual void SetModified(bool /*modified*/) {}
  virtual void ScrollToSelection() {}
  // The screen rectangle from the selection's first to its last character; null for an edit
  // whose selection a dialog need not keep clear of (a dialog's own one-line edit).
  virtual QRect SelectionOnScreen() const { return {}; }
  virtual void Undo() {}
  virtual void Redo() {}
  virtual void SelectAll() {}
  virtual void Cut() {}
  virtual void Copy() {}
  virtual void Paste() {}

  // TEdit::EditGroup: Begin and End pair up and may nest; Show and Resume apply to the
  // outermost group while one is open.
  virtual void BeginGroup() {}
  virtual void EndGroup() {}
  virtual void ShowGroup() {}
  virtual void ResumeGroup() {}

  virtual void LimitSavedSize(int /*maxBytes*/, const TextFile* /*file*/,
                              std::function<void()> /*refused*/) {}

  virtual void SetContextMenuHook(TEdit::ContextMenuHook /*hook*/) {}
  virtual void SetWordMarker(TWordMarker* /*marker*/) {}
  virtual void RefreshMarks() {}
};

// A dialog's edit, of at most textLen - 1 characters when textLen is above 0.
std::unique_ptr<EditBackend> MakeLineEditBackend(QLineEdit* edit, int textLen);
// The editor of a window.
std::unique_ptr<EditBackend> MakeTextEditBackend(QPlainTextEdit* editor);
// The widget of a window's editor: a QPlainTextEdit whose own insertions (typing, paste, drop)
// are offered to its backend first, so that the editor's limit holds for them too.
QPlainTextEdit* MakeEditorWidget(QWidget* parent);

// The editor's context menu and word marks (platform/EditorExtras.cpp), made when first asked
// for.
class EditorExtras;
struct EditorExtrasDeleter {
  void operator()(EditorExtras* extras) const;
};
using EditorExtrasPtr = std::unique_ptr<EditorExtras, EditorExtrasDeleter>;
EditorExtrasPtr MakeEditorExtras(QPlainTextEdit* editor);
void SetContextMenuHook(EditorExtras& extras, TEdit::ContextMenuHook hook);
void SetWordMarker(EditorExtras& extras, TWordMarker* marker);
void RefreshMarks(EditorExtras& extras);
