// The text file codec on its own: a file saved as read is the same bytes, and an edit never
// makes two line breaks read back as one.
#include <gtest/gtest.h>

#include "platform/core/TextCodec.h"

namespace {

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
  for (const char* bytes : {"", "\r\r\n\n", "x\xE2\x80\xA9y\xEF\xB7\x90z", "\xEF\xBB\xBF\xEF\xBB\xBF",
                            "\xE9\r\x81\n"}) {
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

}  // namespace
