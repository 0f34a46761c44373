// Text files as the editor reads and writes them. A file is read as UTF-8, or as Windows-1252
// when it is not valid UTF-8, and cut into the editor's lines at every line break it holds.
// It is written back in the encoding it was read with, and each line break the user did not
// touch is written back as it was read: a file saved unchanged is the same bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Decodes bytes; utf8 tells which encoding was used. A UTF-8 byte order mark at the start is
// left out of the text (one only: a second one is text).
QString DecodeText(const QByteArray& bytes, bool& utf8);
// Encodes text; when Windows-1252 cannot hold a character, the text is written as UTF-8 and
// utf8 becomes true, so that nothing typed is lost.
QByteArray EncodeText(const QString& text, bool& utf8);

// A text file as it was read: its encoding, its byte order mark, its lines and the line break
// that ended each of them. Every line break the editor knows ends a line here: carriage return
// and line feed, a lone line feed, a lone carriage return, the paragraph separator U+2029 and
// the two characters U+FDD0 and U+FDD1, which the editor takes as paragraph breaks too; so the
// lines are exactly the editor's lines.
struct TextFile {
  bool utf8 = true;
  bool bom = false;
  QStringList lines{QString()};  // never empty: an empty file is one empty line
  QStringList breaks;            // breaks[i] ends lines[i]; one fewer than lines
  // The break the file uses most (the first of them on a tie); "\n" for a file without any.
  // Lines the user edited are ended with it.
  QString mainBreak = QStringLiteral("\n");
};

TextFile DecodeTextFile(const QByteArray& bytes);

// The bytes of the editor's lines (`lines`, as the editor holds them now) in the file's
// encoding and line breaks: a line the user did not change (a line of the longest common
// subsequence of the lines read and the lines now) ends with the break it was read with;
// every other line with the file's main break. When Windows-1252 cannot hold a character,
// the whole file is written as UTF-8 (file.utf8 becomes true). On return `file` describes
// the lines and breaks just encoded, for the next save.
QByteArray EncodeTextFile(const QStringList& lines, TextFile& file);
