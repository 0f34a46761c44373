/*
 * Does exact arithmetic on numbers held as 64-bit limbs, lowest first, and draws random samples of
 * indexes with it. Comparison and the zero test rely on the top limb never being zero, so
 * operations that can leave one there call Trim. DrawSample picks a key type by the size of the
 * largest index and hands over to Floyd, which takes its draws from SampleRandom::Below, sorts
 * them and packs them into the flat array that SampleIndexes::At reads back.
 */
#include "cats/BigCount.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <utility>

namespace {

// Products and carries of two 64-bit parts (gcc and clang both have it).
__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kDecimalChunk = 10000000000000000000ULL;  // 10^19, the largest in 64 bits
constexpr int kDecimalChunkDigits = 19;

}  // namespace

void BigCount::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

BigCount BigCount::FromLimbs(std::vector<std::uint64_t> limbs) {
  BigCount n;
  n.limbs_ = std::move(limbs);
  n.Trim();
  return n;
}

// The digits build up in n, so a bad character late in the text leaves out untouched. Leading
// zeros do no harm: "007" stays zero until the 7 is added.
bool BigCount::Parse(std::string_view decimal, BigCount& out) {
  if (decimal.empty()) return false;
  BigCount n;
  for (char c : decimal) {
    if (c < '0' || c > '9') return false;
    n *= 10;
    n += static_cast<std::uint64_t>(c - '0');
  }
  out = std::move(n);
  return true;
}

std::string BigCount::Decimal() const {
  if (IsZero()) return "0";
  BigCount rest = *this;
  std::vector<std::uint64_t> chunks;  // of 19 digits, the last digits first
  while (!rest.IsZero()) chunks.push_back(rest.DivideBy(kDecimalChunk));
  std::string text = std::to_string(chunks.back());
  for (size_t i = chunks.size() - 1; i-- > 0;) {
    const std::string digits = std::to_string(chunks[i]);
    // Inner chunks need their leading zeros back: 10^19 + 5 gives the chunks 5 and 1, and the 5 is
    // padded with 18 zeros behind the "1".
    text.append(kDecimalChunkDigits - digits.size(), '0');
    text += digits;
  }
  return text;
}

// Adding a number to itself works, and Divide relies on it: the sizes are then equal, so nothing
// is resized, and each limb is read before it is written.
BigCount& BigCount::operator+=(const BigCount& other) {
  const size_t n = other.limbs_.size();
  if (limbs_.size() < n) limbs_.resize(n, 0);
  std::uint64_t carry = 0;
  for (size_t i = 0; i < limbs_.size() && (i < n || carry != 0); ++i) {
    const Wide sum = Wide{limbs_[i]} + (i < n ? other.limbs_[i] : 0) + carry;
    limbs_[i] = static_cast<std::uint64_t>(sum);
    carry = static_cast<std::uint64_t>(sum >> 64);
  }
  if (carry != 0) limbs_.push_back(carry);
  return *this;
}

BigCount& BigCount::operator-=(const BigCount& other) {
  const size_t n = other.limbs_.size();
  std::uint64_t borrow = 0;
  for (size_t i = 0; i < limbs_.size() && (i < n || borrow != 0); ++i) {
    const Wide difference = Wide{limbs_[i]} - (i < n ? other.limbs_[i] : 0) - borrow;
    limbs_[i] = static_cast<std::uint64_t>(difference);
    // Below zero the 128-bit difference wraps and its upper half is no longer zero: 0 - 1 leaves
    // 2^64 - 1 in the limb and borrows 1.
    borrow = (difference >> 64) != 0 ? 1 : 0;
  }
  Trim();
  return *this;
}

BigCount& BigCount::operator*=(std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (std::uint64_t& limb : limbs_) {
    // This cannot overflow: the largest case, (2^64 - 1)^2 + (2^64 - 1), is (2^64 - 1) * 2^64,
    // still below 2^128.
    const Wide product = Wide{limb} * factor + carry;
    limb = static_cast<std::uint64_t>(product);
    carry = static_cast<std::uint64_t>(product >> 64);
  }
  if (carry != 0) limbs_.push_back(carry);
  Trim();
  return *this;
}

std::uint64_t BigCount::DivideBy(std::uint64_t divisor) {
  Wide remainder = 0;
  for (size_t i = limbs_.size(); i-- > 0;) {
    const Wide part = (remainder << 64) | limbs_[i];
    // The remainder carried down is less than divisor, so part is less than divisor * 2^64 and the
    // quotient fits one limb.
    limbs_[i] = static_cast<std::uint64_t>(part / divisor);
    remainder = part % divisor;
  }
  Trim();
  return static_cast<std::uint64_t>(remainder);
}

void BigCount::Divide(const BigCount& dividend, const BigCount& divisor, BigCount& quotient,
                      BigCount& remainder) {
  // Results are built in locals, so quotient or remainder may be the same object as an input; the
  // two must differ from each other.
  BigCount q, r;
  if (divisor.FitsIn64()) {
    q = dividend;
    r = q.DivideBy(divisor.Low64());
  } else if (dividend < divisor) {
    r = dividend;
  } else {
    // Bit by bit, the highest first: the numbers here have a few parts, and the draw of a
    // sample does this once or twice a sentence drawn.
    q.limbs_.assign(dividend.limbs_.size(), 0);
    for (size_t bit = dividend.limbs_.size() * 64; bit-- > 0;) {
      r += r;
      if ((dividend.limbs_[bit / 64] >> (bit % 64)) & 1) r += 1;
      // r was below divisor before the doubling, so now it is at most 2 * divisor - 1 and one
      // subtraction is enough.
      if (r >= divisor) {
        r -= divisor;
        q.limbs_[bit / 64] |= std::uint64_t{1} << (bit % 64);
      }
    }
    q.Trim();
  }
  quotient = std::move(q);
  remainder = std::move(r);
}

double BigCount::ToDouble() const {
  double value = 0;
  for (size_t i = limbs_.size(); i-- > 0;) value = value * 18446744073709551616.0 + limbs_[i];
  return value;
}

std::strong_ordering operator<=>(const BigCount& a, const BigCount& b) {
  // More limbs means a larger number only because the top limb is never zero.
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
  for (size_t i = a.limbs_.size(); i-- > 0;)
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
  return std::strong_ordering::equal;
}

std::uint64_t SampleRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

BigCount SampleRandom::Below(const BigCount& m) {
  const std::vector<std::uint64_t>& parts = m.Limbs();
  if (parts.size() <= 2) {
    // Two parts: the same draw in the compiler's 128-bit arithmetic, without dividing parts
    // one by one.
    const Wide below = parts.size() == 2 ? (Wide{parts[1]} << 64) | parts[0] : Wide{parts[0]};
    // With x of 3 bits and m = 3, the limit would be (7 / 3) * 3 = 6: 6 and 7 are drawn again, and
    // 0 to 5 give each remainder twice.
    const Wide limit = (~Wide{0} / below) * below;
    for (;;) {
      // The two calls stand in separate statements because one expression would leave their order
      // open, and a seed could then give other samples with another compiler.
      const Wide high = Next();
      const Wide x = (high << 64) | Next();
      if (x < limit) {
        const Wide draw = x % below;
        return BigCount::FromLimbs(
            {static_cast<std::uint64_t>(draw), static_cast<std::uint64_t>(draw >> 64)});
      }
    }
  }
  const size_t k = parts.size();
  // ones is 2^(64k) - 1, so taking away its remainder by m gives the same limit as in the branch
  // above.
  const BigCount ones = BigCount::FromLimbs(std::vector<std::uint64_t>(k, ~std::uint64_t{0}));
  BigCount quotient, rest;
  BigCount::Divide(ones, m, quotient, rest);
  const BigCount limit = ones - rest;
  std::vector<std::uint64_t> x(k);
  for (;;) {
    for (size_t i = k; i-- > 0;) x[i] = Next();
    const BigCount drawn = BigCount::FromLimbs(x);
    if (drawn < limit) {
      BigCount::Divide(drawn, m, quotient, rest);
      return rest;
    }
  }
}

namespace {

struct WideHash {
  std::size_t operator()(Wide n) const {
    // The multiplier keeps the halves from cancelling: with a plain XOR, every number with equal
    // halves would hash to 0.
    return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(n) ^
                                      static_cast<std::uint64_t>(n >> 64) * 0x9E3779B97F4A7C15ULL);
  }
};

struct BigCountHash {
  std::size_t operator()(const BigCount& n) const {
    std::uint64_t h = 0;
    for (std::uint64_t limb : n.Limbs()) h = (h ^ limb) * 0x9E3779B97F4A7C15ULL + (h >> 29);
    return static_cast<std::size_t>(h);
  }
};

// Limbs above the second are ignored, so n must be below 2^128; DrawSample takes this path only
// when every index is.
Wide ToWide(const BigCount& n) {
  const std::vector<std::uint64_t>& parts = n.Limbs();
  return parts.empty() ? 0 : parts.size() == 1 ? Wide{parts[0]} : (Wide{parts[1]} << 64) | parts[0];
}

// Floyd's selection kept as KEY: 128-bit numbers while the set fits them (no memory of their
// own per index), else BigCount. The keys go to WIDTH parts each, in rising order.
template <typename Key, typename Hash, typename ToKey, typename PutParts>
SampleIndexes Floyd(const BigCount& size, std::uint64_t n, std::uint64_t seed, size_t width,
                    ToKey toKey, PutParts putParts) {
  SampleRandom random(seed);
  std::vector<Key> keys;
  {
    // The set lives only in this block, so its memory is released before the packed parts are
    // allocated.
    std::unordered_set<Key, Hash> drawn;
    drawn.reserve(n);
    BigCount j = size - n;
    for (std::uint64_t i = 0; i < n; ++i, ++j) {
      const Key t = toKey(random.Below(j + 1));
      // For size 5 and n 2, j is 3, then 4. If the second t is already kept, 4 goes in instead; it
      // cannot be there yet, since the first round kept at most 3. So each round adds exactly one
      // key.
      drawn.insert(drawn.contains(t) ? toKey(j) : t);
    }
    keys.assign(drawn.begin(), drawn.end());
  }
  // The set's order depends on the library's hashing; sorting makes the result depend on the seed
  // alone.
  std::sort(keys.begin(), keys.end());
  // The zero fill matters for BigCount keys, which copy only the limbs they have and leave the
  // upper parts as they are.
  std::vector<std::uint64_t> parts(keys.size() * width, 0);
  for (size_t i = 0; i < keys.size(); ++i) putParts(keys[i], &parts[i * width]);
  return SampleIndexes(width, std::move(parts));
}

}  // namespace

BigCount SampleIndexes::At(size_t i) const {
  return BigCount::FromLimbs(
      std::vector<std::uint64_t>(parts_.begin() + static_cast<std::ptrdiff_t>(i * width_),
                                 parts_.begin() + static_cast<std::ptrdiff_t>((i + 1) * width_)));
}

SampleIndexes DrawSample(const BigCount& size, std::uint64_t n, std::uint64_t seed) {
  // The width follows the largest index, not the size: 2^64 itself needs two limbs, but its
  // indexes need one.
  const size_t width = std::max<size_t>(1, (size - 1).Limbs().size());
  if (width <= 2) {
    return Floyd<Wide, WideHash>(size, n, seed, width, ToWide, [width](Wide k, std::uint64_t* p) {
      p[0] = static_cast<std::uint64_t>(k);
      // With width 1 there is no second slot: p[1] would be the next key's part, or past the end
      // for the last key.
      if (width == 2) p[1] = static_cast<std::uint64_t>(k >> 64);
    });
  }
  return Floyd<BigCount, BigCountHash>(
      size, n, seed, width, [](const BigCount& k) { return k; },
      [](const BigCount& k, std::uint64_t* p) {
        std::copy(k.Limbs().begin(), k.Limbs().end(), p);
      });
}
