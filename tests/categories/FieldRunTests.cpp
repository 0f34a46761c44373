// The eight-bytes-at-a-time searches for the end of a field and for the bytes that may break
// one agree with the plain ones: at each of the bytes that end a field, wherever it stands in
// an eight-byte step and in the bytes left over, among bytes close to them in value (a borrow
// between bytes must not move the stop), and never at any other byte.
#include <gtest/gtest.h>

#include <string>

#include "categories/FieldRun.h"

namespace {

using catread::FieldRun;
using catread::FieldRunBytewise;
using catread::MayBreakFields;
using catread::MayBreakFieldsBytewise;

const unsigned char* Bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(FieldRun, StopsWhereTheBytewiseSearchStops) {
  // Fillers of bytes next to the stops in value: 0x01 above 0x00, 0x0E and 0x0C around '\r',
  // 0x1B and 0x19 around 0x1A, 0xFE, 0x7F and 0x80 around the high bit, and the neighbours of
  // each separator. A second stop follows the first.
  const std::string fillers[] = {
      "abcdefgh",
      std::string("\x01\x01\x01\x01\x01\x01\x01\x01", 8),
      "\x0E\x0C\x1B\x19\xFE\x7F\x80\x81",
      "{}?A{}?A",
  };
  for (const std::string& filler : fillers)
    for (const unsigned char sep : {'|', '@'})
      for (const unsigned char stop : {'\r', '\x1A', '\0', '\xFF', static_cast<char>(sep)}) {
        for (int at = 0; at < 40; ++at) {
          std::string bytes;
          while (bytes.size() < 48) bytes += filler;
          bytes[static_cast<size_t>(at)] = static_cast<char>(stop);
          if (at + 3 < 48) bytes[static_cast<size_t>(at + 3)] = static_cast<char>(stop);
          for (int avail = 0; avail <= 48; ++avail) {
            ASSERT_EQ(FieldRun(Bytes(bytes), avail, sep),
                      FieldRunBytewise(Bytes(bytes), avail, sep))
                << "filler " << &filler - fillers << ", separator " << sep << ", stop " << int(stop)
                << " at " << at << ", " << avail << " bytes";
            ASSERT_EQ(MayBreakFields(Bytes(bytes), avail),
                      MayBreakFieldsBytewise(Bytes(bytes), avail))
                << "filler " << &filler - fillers << ", stop " << int(stop) << " at " << at << ", "
                << avail << " bytes";
          }
        }
      }
}

TEST(FieldRun, PassesEveryOtherByte) {
  std::string bytes;
  for (int c = 0; c < 256; ++c)
    if (c != '\r' && c != 0x1A && c != 0x00 && c != 0xFF && c != '|') bytes += static_cast<char>(c);
  const int n = static_cast<int>(bytes.size());
  EXPECT_EQ(FieldRunBytewise(Bytes(bytes), n, '|'), n);
  // From 0x20 on, the bytes 0xFF apart, no byte breaks a field.
  const std::string printable = bytes.substr(bytes.find(' '));
  for (int from = 0; from < 8; ++from)
    EXPECT_FALSE(MayBreakFields(Bytes(printable) + from, static_cast<int>(printable.size()) - from))
        << "from " << from;
  for (int from = 0; from < 8; ++from)
    EXPECT_EQ(FieldRun(Bytes(bytes) + from, n - from, '|'), n - from) << "from " << from;
}

}  // namespace
