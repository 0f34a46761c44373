// Counts and indexes of any size for tessarin-cats generate, and the seeded draw of its
// samples. A run's set of sentences is a product of the chosen words' choices: its count, and
// the index of a sentence in it, are kept exactly however large they grow, so that a count is
// never cut and a sample or a shard reaches every sentence of the set.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An unsigned integer of any size, with the few operations the generator needs: add and
// subtract, multiply and divide by a 64-bit number, compare, and decimal text both ways; and
// the division of one by another, for the draw of a sample.
class BigCount {
 public:
  BigCount() = default;
  BigCount(std::uint64_t value) {  // NOLINT(google-explicit-constructor): a count from a number
    if (value != 0) limbs_.push_back(value);
  }

  // The number of DECIMAL (digits only, at least one). False, and out unchanged, otherwise.
  static bool Parse(std::string_view decimal, BigCount& out);
  // The number as decimal digits, without leading zeros ("0" for zero).
  std::string Decimal() const;

  bool IsZero() const { return limbs_.empty(); }
  // The 64-bit parts, least significant first; none for zero, never a zero part at the top.
  const std::vector<std::uint64_t>& Limbs() const { return limbs_; }
  // The number that LIMBS make (least significant first; zero parts at the top are dropped).
  static BigCount FromLimbs(std::vector<std::uint64_t> limbs);
  bool FitsIn64() const { return limbs_.size() <= 1; }
  // The number modulo 2^64: the number itself when it fits.
  std::uint64_t Low64() const { return limbs_.empty() ? 0 : limbs_[0]; }
  // The nearest double, about: for a progress line's estimates.
  double ToDouble() const;

  BigCount& operator+=(const BigCount& other);
  // Requires *this >= other.
  BigCount& operator-=(const BigCount& other);
  BigCount& operator*=(std::uint64_t factor);
  // Divides by DIVISOR (not 0) and returns the remainder.
  std::uint64_t DivideBy(std::uint64_t divisor);
  BigCount& operator++() { return *this += 1; }

  // The quotient and the remainder of DIVIDEND by DIVISOR (not 0).
  static void Divide(const BigCount& dividend, const BigCount& divisor, BigCount& quotient,
                     BigCount& remainder);

  friend std::strong_ordering operator<=>(const BigCount& a, const BigCount& b);
  friend bool operator==(const BigCount& a, const BigCount& b) { return a.limbs_ == b.limbs_; }

 private:
  void Trim();
  std::vector<std::uint64_t> limbs_;  // least significant first
};

inline BigCount operator+(BigCount a, const BigCount& b) { return a += b; }
inline BigCount operator-(BigCount a, const BigCount& b) { return a -= b; }
inline BigCount operator*(BigCount a, std::uint64_t b) { return a *= b; }

// The generator of --sample: SplitMix64, so that a seed gives the same draws on every machine
// and with every standard library.
//
// A draw below m takes k = max(2, the number of 64-bit parts of m) outputs, the most
// significant first, as one number x below 2^(64k), and draws again while x lies in the
// incomplete last block of m (x >= L, where L is the largest multiple of m not above
// 2^(64k) - 1); the draw is x mod m. Each of the m results thus comes from equally many x, and
// a draw is repeated less than once in two on average.
class SampleRandom {
 public:
  explicit SampleRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // A number below M (not 0), each equally likely.
  BigCount Below(const BigCount& m);

 private:
  std::uint64_t state_;
};

// The indexes of a sample in rising order, each kept in as many 64-bit parts as the largest
// index of its set needs (one for a set of at most 2^64): a large sample stays small.
class SampleIndexes {
 public:
  SampleIndexes() = default;
  SampleIndexes(size_t width, std::vector<std::uint64_t> parts)
      : width_(width), parts_(std::move(parts)) {}
  size_t Size() const { return width_ == 0 ? 0 : parts_.size() / width_; }
  bool Empty() const { return parts_.empty(); }
  BigCount At(size_t i) const;

 private:
  size_t width_ = 0;
  std::vector<std::uint64_t> parts_;  // index i is parts_[i * width_] .. (least significant first)
};

// N distinct indexes below SIZE (0 < N < SIZE), every set of N equally likely, in rising order:
// Floyd's selection, with the draws of SampleRandom(SEED). For j from SIZE - N to SIZE - 1,
// t is drawn below j + 1 and kept, or j is kept when t already is.
SampleIndexes DrawSample(const BigCount& size, std::uint64_t n, std::uint64_t seed);
