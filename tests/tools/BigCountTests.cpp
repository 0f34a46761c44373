// The counts of any size of tessarin-cats generate and its sample draw, against values worked
// out apart (in Python's integers, from the generator's documented steps).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cats/BigCount.h"

namespace {

BigCount Big(const char* decimal) {
  BigCount n;
  EXPECT_TRUE(BigCount::Parse(decimal, n)) << decimal;
  return n;
}

const char k2To64[] = "18446744073709551616";
const char k2To128[] = "340282366920938463463374607431768211456";
const char k3To200[] =
    "265613988875874769338781322035779626829233452653394495974574961739092490901302182994384699"
    "044001";

TEST(BigCount, DecimalTextBothWays) {
  // Around the parts of 64 bits and the chunks of 19 digits that the text is made in.
  for (const char* text :
       {"0", "1", "9999999999999999999", "10000000000000000000", "18446744073709551615", k2To64,
        "100000000000000000000000000000000000000",
        "10000000000000000000000000000000000000000000000000000000001", k2To128, k3To200})
    EXPECT_EQ(Big(text).Decimal(), text);
  EXPECT_EQ(Big("000120").Decimal(), "120");
  BigCount n = 5;
  for (const char* bad : {"", "-1", "12a", " 1", "1 ", "+3"}) {
    EXPECT_FALSE(BigCount::Parse(bad, n)) << bad;
    EXPECT_EQ(n, BigCount(5)) << bad;
  }
}

TEST(BigCount, Arithmetic) {
  // Carries and borrows across every part, and a result that loses its top part.
  EXPECT_EQ(Big("18446744073709551615") + 1, Big(k2To64));
  EXPECT_EQ(Big("340282366920938463463374607431768211455") + 1, Big(k2To128));
  EXPECT_EQ(Big(k2To128) - 1, Big("340282366920938463463374607431768211455"));
  EXPECT_EQ(Big(k2To128) - Big(k2To64), Big("340282366920938463444927863358058659840"));
  EXPECT_TRUE((Big(k2To128) - Big(k2To128)).IsZero());
  BigCount doubled = Big(k2To128);
  doubled += doubled;
  EXPECT_EQ(doubled, Big("680564733841876926926749214863536422912"));

  // Ten words of 999 choices each and the kept word: 10^30.
  BigCount product = 1;
  for (int w = 0; w < 10; ++w) product *= 1000;
  EXPECT_EQ(product.Decimal(), "1" + std::string(30, '0'));
  BigCount most = 1;
  for (int w = 0; w < 10; ++w) most *= 116;
  EXPECT_EQ(most.Decimal(), "441143507864991563776");
  EXPECT_TRUE((Big(k2To64) * 0).IsZero());

  BigCount n = Big("1000000000000000000000000000007");
  EXPECT_EQ(n.DivideBy(1000), 7u);
  EXPECT_EQ(n, Big("1000000000000000000000000000"));

  const struct {
    const char* dividend;
    const char* divisor;
    const char* quotient;
    const char* remainder;
  } divisions[] = {
      {k3To200, "10000000000000000000000000000000000000000",
       "26561398887587476933878132203577962682923345265339449597",
       "4574961739092490901302182994384699044001"},
      {k3To200, "18446744073709551617",
       "14398963189088201631756888516157194264322755470634818267340225294239658189821",
       "3692059336915553444"},
      {k3To200, k3To200, "1", "0"},
      {k2To128, k3To200, "0", k2To128},
      {k2To128, "7", "48611766702991209066196372490252601636", "4"},
  };
  for (const auto& d : divisions) {
    BigCount q, r;
    BigCount::Divide(Big(d.dividend), Big(d.divisor), q, r);
    EXPECT_EQ(q.Decimal(), d.quotient) << d.dividend << " / " << d.divisor;
    EXPECT_EQ(r.Decimal(), d.remainder) << d.dividend << " % " << d.divisor;
  }
}

TEST(BigCount, Order) {
  const char* rising[] = {"0",
                          "1",
                          "18446744073709551615",
                          k2To64,
                          "18446744073709551617",
                          "340282366920938463463374607431768211455",
                          k2To128,
                          k3To200};
  for (size_t i = 0; i < std::size(rising); ++i)
    for (size_t j = 0; j < std::size(rising); ++j)
      EXPECT_EQ(Big(rising[i]) < Big(rising[j]), i < j) << rising[i] << " < " << rising[j];
}

// The draws of fixed seeds are the documented ones, for ranges of one part, two (the 128-bit
// arithmetic) and more (the arithmetic of parts), so a seed gives the same sample everywhere.
TEST(SampleRandom, DrawsOfASeedArePinned) {
  const struct {
    std::uint64_t seed;
    std::vector<std::pair<const char*, const char*>> draws;  // below m: the draw, in turn
  } cases[] = {
      {1, {{"1", "0"}, {"10", "5"}, {"18446744073709551629", "18215297962471245929"}}},
      {42,
       {{"1000000000000000000000000000000", "173914861285560081842946109699"},
        {"340282366920938463463374607431768211457", "117122031690877160103407646564366714016"},
        {"10000000000000000000000000000000000000000", "5450282097746996589824737613980794498980"}}},
      // 2^192 - 1 is drawn again almost never, 2^192 (four parts) often.
      {7,
       {{"6277101735386680763835789423207666416102355444464034512895",
         "2447000990132203909473384111896975083826125831243947911682"},
        {"6277101735386680763835789423207666416102355444464034512896",
         "2840023804338126655443885230511428299384912442881218892022"},
        {k3To200,
         "16953968386520293902335173287730234311557858558507790225723375240782490746327557989"
         "3219100197354"}}},
  };
  for (const auto& c : cases) {
    SampleRandom random(c.seed);
    for (const auto& [below, draw] : c.draws)
      EXPECT_EQ(random.Below(Big(below)).Decimal(), draw) << "seed " << c.seed << ", m " << below;
  }
}

// Floyd's selection of fixed seeds, in rising order, for sets whose indexes take one 64-bit
// part, two (up to 2^128 itself) and five.
TEST(SampleRandom, SamplesOfASeedArePinned) {
  const struct {
    const char* size;
    std::uint64_t n, seed;
    std::vector<const char*> sample;
  } cases[] = {
      {"15", 4, 5, {"0", "2", "6", "9"}},
      {"15", 14, 5, {"0", "1", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}},
      {"1000000000000000000000000000000",
       3,
       42,
       {"30067299153913603305623353344", "173914861285560081843450792603",
        "765277210856621310805113101062"}},
      {k2To128,
       2,
       9,
       {"232196006557297741543928818731175635554", "267058260863985007675733879881477949345"}},
      {k3To200,
       3,
       42,
       {"17205366748275669436178741441712401765274422421023277081118564663522882608312900068388"
        "7485967931",
        "25590302297150223629800863402696166446005174846414284677384041437283682936351808404852"
        "6118793431",
        "26083998247069210418379449726362234283508698887947881161837956173428046437778787921375"
        "5691389934"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    const SampleIndexes sample = DrawSample(Big(c.size), c.n, c.seed);
    for (size_t i = 0; i < sample.Size(); ++i) got.push_back(sample.At(i).Decimal());
    EXPECT_EQ(got, std::vector<std::string>(c.sample.begin(), c.sample.end())) << c.size;
  }
}

}  // namespace
