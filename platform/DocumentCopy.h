// Platform internal: the editor's text as one string, "\n" between its lines, with where each
// line starts. Qt's document keeps its text in a tree of blocks and fragments: every lookup of
// a line, a position or a piece of text is a walk down that tree, so a pass that reads every
// word or every line of a text costs more per word the longer the text is. The copy is read
// from the document once and kept while the document does not change; a word, a line or a
// position is then read from it at a cost in proportion to what it returns (and a pass that
// goes through the text in order finds each next line in a step or two).
//
// Two kinds of position: Qt's (a line break counting one: an index into text()) and the
// program's (a line break counting two, "\r\n"). A program position p on line n is Qt position
// p - n; one inside a line break (between its carriage return and line feed) or past the end
// of its line is taken as the end of that line.
#pragma once

#include <QString>

#include <vector>

class QTextDocument;

class DocumentCopy {
 public:
  // Whether the copy still holds doc's text: it was read, nothing has changed it since (as
  // far as the editor was told), and the document has as many lines.
  bool Holds(const QTextDocument* doc) const;
  void Read(const QTextDocument* doc);
  void Forget() { read_ = false; }

  // Qt positions [a, b) of the text replaced by with ("\n" its only line break), as the
  // document has just done: the copy follows without reading the document again.
  void Replace(int a, int b, const QString& with);

  const QString& Text() const { return text_; }
  int Lines() const { return static_cast<int>(starts_.size()); }
  int Start(int line) const { return starts_[static_cast<size_t>(line)]; }  // Qt position
  int Length(int line) const { return End(line) - Start(line); }            // without the break
  int End(int line) const {
    return line + 1 < Lines() ? Start(line + 1) - 1 : static_cast<int>(text_.size());
  }

  // The line that holds Qt position q (the last line that starts at or before it).
  int LineOfQt(int q) const { return Last(starts_, q); }
  // The line that holds program position pos.
  int LineOfPos(int pos) const { return Last(posStarts_, pos); }
  int ToQt(int pos) const;
  int FromQt(int q) const { return q + LineOfQt(q); }

 private:
  // The last index of a line whose start in v is at or before key (0 when key is before all).
  int Last(const std::vector<int>& v, int key) const;
  void SetPosStarts(size_t from);

  bool read_ = false;
  QString text_;
  std::vector<int> starts_;     // Qt position of each line's start; starts_[0] is 0
  std::vector<int> posStarts_;  // program position of each line's start
  mutable int hint_ = 0;        // the line last found: the next lookup starts there
};
