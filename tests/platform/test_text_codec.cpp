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

}  // namespace
