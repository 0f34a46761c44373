// The text file codec on its own: a file saved as read is the same bytes, and an edit never
// makes two line breaks read back as one.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/qtcore/TextCodec.h"

namespace {

using namespace std::string_view_literals;

QByteArray Bytes(std::string_view s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

TEST(TextCodec, EditNextToALoneCarriageReturnKeepsEveryLine) {
  // Lone carriage returns are the main break; the empty line after an edited one ends with a
  // line feed. Written naively, "\r" + "" + "\n" would read back as one break.
  TextFile file = DecodeTextFile(QByteArray("a\r\nb\r\n\nc\rd\re\r"));
  ASSERT_EQ(file.mainBreak, "\r");
  QStringList lines = file.lines;  // a, b, "", c, d, e, ""
  lines[1] = "B";
  const QByteArray bytes = EncodeTextFile(lines, file);
  EXPECT_EQ(DecodeTextFile(bytes).lines, lines) << bytes.toStdString();
}

TEST(TextCodec, UnchangedLinesAreTheSameBytes) {
  for (const char* bytes : {"", "\r\r\n\n", "x\xE2\x80\xA9y\xEF\xB7\x90z",
                            "\xEF\xBB\xBF\xEF\xBB\xBF", "\xE9\r\x81\n"}) {
    SCOPED_TRACE(bytes);
    TextFile file = DecodeTextFile(QByteArray(bytes));
    const QStringList lines = file.lines;
    EXPECT_EQ(EncodeTextFile(lines, file), QByteArray(bytes));
  }
}

// A save keeps the break of every line the user left as it was, found as the longest run of
// unchanged lines in order; a new or changed line takes the file's main break.
TEST(TextCodec, UnchangedLinesKeepTheirBreaksAroundEdits) {
  TextFile file = DecodeTextFile(QByteArray("a\r\nb\nc\rd\r\ne\nf"));
  ASSERT_EQ(file.mainBreak, "\r\n");
  // b deleted, X inserted, e changed.
  EXPECT_EQ(EncodeTextFile({"a", "c", "d", "X", "E", "f"}, file),
            QByteArray("a\r\nc\rd\r\nX\r\nE\r\nf"));

  // Of two equal lines, the one that keeps the order is matched.
  file = DecodeTextFile(QByteArray("x\ry\nx\r\nz"));
  EXPECT_EQ(EncodeTextFile({"y", "x", "z"}, file), QByteArray("y\nx\r\nz"));
}

// Past a bound on the edits the lines between the first and the last change all count as
// changed: an unchanged line there takes the main break too.
TEST(TextCodec, ManyEditsCountTheMiddleAsChanged) {
  for (const int edits : {200, 600}) {
    SCOPED_TRACE(edits);
    QByteArray bytes = "head\n";
    QStringList now = {"head"};
    for (int i = 0; i < edits; ++i) {
      bytes += "a" + QByteArray::number(i) + "\n";
      now << "b" + QString::number(i);
      if (i == edits / 2) {
        bytes += "kept\r";
        now << "kept";
      }
    }
    bytes += "tail";
    now << "tail";
    TextFile file = DecodeTextFile(bytes);
    const QByteArray out = EncodeTextFile(now, file);
    EXPECT_EQ(out.contains("kept\r"), edits == 200);
    EXPECT_EQ(DecodeTextFile(out).lines, now);
  }
}

// UTF-16 is known by its byte order mark and kept: read, saved unchanged as the same bytes,
// and saved after an edit in the same byte order with the mark. Bytes after a mark that are no
// whole UTF-16 read as Windows-1252 like any other bytes that are not UTF-8, so none is lost.
TEST(TextCodec, Utf16WithByteOrderMarkIsReadAndWrittenBack) {
  struct Case {
    const char* name;
    std::string_view bytes;
    TextEncoding encoding;
    QStringList lines;
  };
  const Case cases[] = {
      {"LittleEndian",
       "\xFF\xFEo\0n\0\xE9\0\r\0\n\0t\0w\0o\0"sv,
       TextEncoding::Utf16LE,
       {"on\u00E9", "two"}},
      // A character outside the first plane is a surrogate pair.
      {"BigEndian",
       "\xFE\xFF\0a\xD8\x3D\xDE\x00\x4E\x2D\0\r\0b"sv,
       TextEncoding::Utf16BE,
       {QString::fromUtf8("a\xF0\x9F\x98\x80\xE4\xB8\xAD"), "b"}},
      {"MarkOnly", "\xFE\xFF"sv, TextEncoding::Utf16BE, {""}},
      {"SecondMarkIsText",
       "\xFF\xFE\xFF\xFEx\0"sv,
       TextEncoding::Utf16LE,
       {QString(QChar(0xFEFF)) + "x"}},
      {"OddLength",
       "\xFF\xFEx\0y"sv,
       TextEncoding::Windows1252,
       {QString::fromUtf8("\xC3\xBF\xC3\xBEx") + QChar(0) + "y"}},
      {"LoneSurrogate",
       "\xFF\xFE\x3D\xD8x\0"sv,
       TextEncoding::Windows1252,
       {QString::fromUtf8("\xC3\xBF\xC3\xBE=\xC3\x98x") + QChar(0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile file = DecodeTextFile(Bytes(c.bytes));
    EXPECT_EQ(file.encoding, c.encoding);
    EXPECT_EQ(file.lines, c.lines);
    TextFile unchanged = file;
    EXPECT_EQ(EncodeTextFile(file.lines, unchanged), Bytes(c.bytes));
  }

  TextFile le = DecodeTextFile(Bytes("\xFF\xFEo\0\n\0"sv));
  EXPECT_EQ(EncodeTextFile({"o\u20AC", "", "new"}, le),
            Bytes("\xFF\xFEo\0\xAC\x20\n\0\n\0n\0e\0w\0"sv));
  TextFile be = DecodeTextFile(Bytes("\xFE\xFF\0o"sv));
  EXPECT_EQ(EncodeTextFile({"\u00E9"}, be), Bytes("\xFE\xFF\0\xE9"sv));
  EXPECT_EQ(be.encoding, TextEncoding::Utf16BE);
}

// A save always reads back as the text saved. Windows-1252 bytes that a reader would take for
// UTF-8 or UTF-16 once an edit removed the bytes that made them Windows-1252 are written as
// UTF-8 (pure ASCII stays as it is); a UTF-8 text that begins with U+FEFF gets a mark before it.
TEST(TextCodec, SavedBytesReadBackAsTheTextSaved) {
  struct Case {
    const char* name;
    std::string_view bytes;  // the file as read
    QStringList now;         // the editor's lines when saved
    std::string_view written;
    TextEncoding encoding;  // of the file after the save
  };
  const Case cases[] = {
      {"Windows1252BecomingUtf8",
       "\xC3\xA9\x81"sv,
       {QString::fromUtf8("\xC3\x83\xC2\xA9")},
       "\xC3\x83\xC2\xA9"sv,
       TextEncoding::Utf8},
      {"Windows1252BecomingUtf16",
       "\xFF\xFE"
       "ab\x81"sv,
       {QString::fromUtf8("\xC3\xBF\xC3\xBE"
                          "ab")},
       "\xC3\xBF\xC3\xBE"
       "ab"sv,
       TextEncoding::Utf8},
      {"Windows1252BecomingAscii", "ab\xE9"sv, {"ab"}, "ab"sv, TextEncoding::Windows1252},
      {"Windows1252Kept", "\xE9\x81"sv, {"\u00E9"}, "\xE9"sv, TextEncoding::Windows1252},
      {"Utf8BeginningWithFeff",
       ""sv,
       {QString(QChar(0xFEFF)) + "x"},
       "\xEF\xBB\xBF\xEF\xBB\xBFx"sv,
       TextEncoding::Utf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile file = DecodeTextFile(Bytes(c.bytes));
    const QByteArray out = EncodeTextFile(c.now, file);
    EXPECT_EQ(out, Bytes(c.written));
    EXPECT_EQ(file.encoding, c.encoding);
    EXPECT_EQ(DecodeTextFile(out).lines, c.now);
  }
}

// A zero character makes a file no text to edit, whether it came from a zero byte or from a
// zero unit of UTF-16 (the mark of UTF-32 begins with the mark of UTF-16 and a zero unit);
// the zero bytes of UTF-16 text are no zero characters.
TEST(TextCodec, ZeroCharactersAreFoundInEveryEncoding) {
  const std::pair<std::string_view, bool> cases[] = {
      {"a\0b"sv, true},
      {"\xE9\0"sv, true},
      {"\xFF\xFE\0\0a\0\0\0"sv, true},
      {"\xFF\xFE"
       "a\0\n\0b\0"sv,
       false},
      {"\xFE\xFF\0a\0\0"sv, true},
  };
  for (const auto& [bytes, zero] : cases) {
    SCOPED_TRACE(Bytes(bytes).toHex().toStdString());
    EXPECT_EQ(HoldsZeroCharacter(DecodeTextFile(Bytes(bytes))), zero);
  }
}

// The size counted without encoding is the size of the encoded bytes, in every encoding and
// for every kind of character (lone surrogates included, which UTF-8 writes as "?"); a
// character Windows-1252 lacks makes the whole text UTF-8.
TEST(TextCodec, EncodedSizeIsTheSizeOfTheBytes) {
  const QString texts[] = {
      "",
      "plain",
      "caf\u00E9 \u20AC \u201Cq\u201D \u0081",
      "\u4E2D\u6587",
      QString::fromUtf8("\xF0\x9F\x98\x80") + "x",
      QString(QChar(0xD83D)) + "x" + QChar(0xDE00),
      "a\u00E9\u0100",
  };
  for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252,
                                      TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    for (const QString& text : texts) {
      SCOPED_TRACE(text.toStdString());
      TextEncoding used = encoding;
      EXPECT_EQ(EncodedSize(text, encoding), EncodeText(text, used).size());
    }
  }
  EXPECT_EQ(EncodedSize(u"\u00E9\u00E9", TextEncoding::Windows1252), 2);
  EXPECT_EQ(EncodedSize(u"\u00E9\u0100", TextEncoding::Windows1252), 4);
}

// The saved size counts the mark and the kept line breaks, and leaves the file's description
// as it was: the next save still keeps the breaks.
TEST(TextCodec, SavedSizeIsTheSizeOfTheSavedFile) {
  const std::string_view files[] = {
      "\xEF\xBB\xBF"
      "a\rb\r\nc\r\n"sv,
      "\xFF\xFE"
      "a\0\r\0b\0"sv,
      "\xE9\r\n\n"sv};
  for (const std::string_view bytes : files) {
    SCOPED_TRACE(Bytes(bytes).toHex().toStdString());
    const TextFile file = DecodeTextFile(Bytes(bytes));
    const QStringList edited = {file.lines[0] + "\u0100", "new", file.lines[1]};
    EXPECT_EQ(SavedSize(file.lines, file), static_cast<qsizetype>(bytes.size()));
    TextFile copy = file;
    const qsizetype size = SavedSize(edited, file);
    EXPECT_EQ(size, EncodeTextFile(edited, copy).size());
    EXPECT_EQ(SavedSize(file.lines, file), static_cast<qsizetype>(bytes.size()));
  }
}

}  // namespace
