// The one UTF-8 cut, and the copies into fixed buffers that are made with it.
#include <gtest/gtest.h>

#include <string>

#include "base/Utf8Cut.h"
#include "platform/qtcore/Utf8.h"
#include "state/ProgramState.h"

namespace {

TEST(Utf8Cut, KeepsWholeCharactersAndCutsOtherBytesWhereAsked) {
  struct Case {
    const char* what;
    std::string text;
    int max;
    int kept;
  };
  const Case cases[] = {
      {"a text that fits is kept whole", "abc", 3, 3},
      {"nothing fits", "abc", 0, 0},
      {"a cut between ASCII letters", "abcdef", 4, 4},
      {"a cut after a whole two-byte character", "ab\xC3\xA9z", 4, 4},
      {"a two-byte character split", "abc\xC3\xA9", 4, 3},
      {"a three-byte character split after its first byte", "ab\xE2\x82\xAC", 3, 2},
      {"a three-byte character split after its second byte", "ab\xE2\x82\xAC", 4, 2},
      {"a four-byte character split", "a\xF0\x9F\x98\x80", 4, 1},
      {"a split character at the start keeps nothing", "\xE2\x82\xAC", 2, 0},
      {"Windows-1252 letters are cut where asked", "caf\xE9s", 4, 4},
      {"more continuation bytes than the lead announces", "a\xE9\xA0\xA0\xA0", 4, 4},
      {"stray continuation bytes are cut where asked", "ab\x80\x80\x80\x80", 3, 3},
      {"a lead byte whose character ends at the cut", "a\xC3\xA9\x80", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8Keep(c.text.data(), static_cast<int>(c.text.size()), c.max), c.kept);
  }
}

TEST(Utf8Cut, FixedBufferCopiesNeverSplitACharacter) {
  char buf[5];
  // The program state's copy from a terminated text tells when it cut.
  EXPECT_TRUE(CopyText(buf, sizeof buf, "ab\xC3\xA9"));
  EXPECT_STREQ(buf, "ab\xC3\xA9");
  EXPECT_FALSE(CopyText(buf, sizeof buf, "abc\xC3\xA9"));
  EXPECT_STREQ(buf, "abc");
  EXPECT_FALSE(CopyText(buf, sizeof buf, "caf\xE9s"));
  EXPECT_STREQ(buf, "caf\xE9");
  // The platform's copy of UTF-8 bytes cuts the same way.
  EXPECT_EQ(CopyUtf8(QByteArray("a\xE2\x82\xAC\xE2\x82\xAC"), buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "a\xE2\x82\xAC");
}

}  // namespace
