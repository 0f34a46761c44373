// Writes the ranges of the characters from U+0080 on that Qt takes for letters or digits, as a
// C++ table for platform/core/WordCore.cpp, so that the tools without Qt find the same letters
// as the editor. Usage: tessarin-letter-table OUTPUT.
#include <QChar>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fputs(
      "// Made by tools/letters from Qt's character properties; do not edit.\n"
      "constexpr char32_t kLetterOrDigitRanges[][2] = {\n",
      out);
  char32_t first = 0;
  bool open = false;
  for (char32_t c = 0x80; c <= 0x110000; ++c) {
    const bool in = c <= 0x10FFFF && QChar::isLetterOrNumber(c);
    if (in && !open) first = c;
    if (!in && open) std::fprintf(out, "    {0x%X, 0x%X},\n", unsigned(first), unsigned(c - 1));
    open = in;
  }
  std::fputs("};\n", out);
  return std::fclose(out) == 0 ? 0 : 1;
}
