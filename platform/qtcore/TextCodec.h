// Text files as the editor reads and writes them. A file is read as UTF-16 when it begins
// with a UTF-16 byte order mark (little or big endian), else as UTF-8, or as Windows-1252 when
// it is not valid UTF-8; it is cut into the editor's lines at every line break it holds. It is
// written back in the encoding it was read with, and each line break the user did not touch is
// written back as it was read: a file saved unchanged is the same bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

enum class TextEncoding { Utf8, Windows1252, Utf16LE, Utf16BE };

// Decodes bytes and sets `encoding` to the one used. Bytes that begin with a UTF-16 byte order
// mark are UTF-16 when the rest is whole UTF-16 (an even number of bytes, no lone surrogate);
// anything else is UTF-8 when valid, else Windows-1252, which reads every byte (so no byte is
// lost). One byte order mark at the start is left out of the text (a second one is text).
QString DecodeText(const QByteArray& bytes, TextEncoding& encoding);
// Encodes text, without a byte order mark. Text that Windows-1252 cannot hold, or whose
// Windows-1252 bytes would read back as UTF-8 or UTF-16 of other characters, is written as
// UTF-8 and `encoding` becomes Utf8, so that nothing typed is lost or changed.
QByteArray EncodeText(QStringView text, TextEncoding& encoding);
// The number of bytes EncodeText gives for `text` (a byte order mark not counted); computed
// without encoding it except for Windows-1252, where it depends on the whole text (one
// character the encoding cannot hold makes all of it UTF-8).
qsizetype EncodedSize(QStringView text, TextEncoding encoding);

// A text file as it was read: its encoding, its byte order mark, its lines and the line break
// that ended each of them. Every line break the editor knows ends a line here: carriage return
// and line feed, a lone line feed, a lone carriage return, the paragraph separator U+2029 and
// the two characters U+FDD0 and U+FDD1, which the editor takes as paragraph breaks too; so the
// lines are exactly the editor's lines.
struct TextFile {
  TextEncoding encoding = TextEncoding::Utf8;
  bool bom = false;  // the file begins with a byte order mark (a UTF-16 file always does)
  QStringList lines{QString()};  // never empty: an empty file is one empty line
  QStringList breaks;            // breaks[i] ends lines[i]; one fewer than lines
  // The break the file uses most (the first of them on a tie); "\n" for a file without any.
  // Lines the user edited are ended with it.
  QString mainBreak = QStringLiteral("\n");
};

TextFile DecodeTextFile(const QByteArray& bytes);

// Whether the text holds the character U+0000 (from a zero byte, or a zero unit of UTF-16).
// The editor's text is a C string throughout, so such a file is no text file to edit.
bool HoldsZeroCharacter(const TextFile& file);

// The bytes of the editor's lines (`lines`, as the editor holds them now) in the file's
// encoding and line breaks: a line the user did not change (a line of the longest common
// subsequence of the lines read and the lines now) ends with the break it was read with;
// every other line with the file's main break. Where Windows-1252 would not read back as the
// same text (EncodeText), the whole file is written as UTF-8 (file.encoding becomes Utf8); a
// UTF-8 text that begins with U+FEFF is given a byte order mark, which keeps it. On return
// `file` describes the lines and breaks just encoded, for the next save: the bytes always read
// back as `lines`.
QByteArray EncodeTextFile(const QStringList& lines, TextFile& file);

// The size in bytes of the file EncodeTextFile would write for `lines`: its encoding, byte
// order mark and line breaks. `file` is left as it is. This is the size the editor's limit on
// its text counts.
qsizetype SavedSize(const QStringList& lines, const TextFile& file);
