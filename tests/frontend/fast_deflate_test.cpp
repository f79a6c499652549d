// Our own deflate must give back, through zlib's inflater, exactly the bytes it was handed:
// runs longer than a match, rows repeated, noise that repeats nothing, inputs over several
// blocks, and the empty input.
#include "frontend/fast_deflate.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace mf::frontend {
namespace {

// The stream, written into a buffer of the bound's size as the PNG writer does.
std::vector<unsigned char> Deflated(const unsigned char* data, std::size_t size,
                                    std::size_t rowBytes) {
  std::vector<unsigned char> out(FastDeflateBound(size));
  out.resize(FastDeflate(data, size, rowBytes, out.data()));
  return out;
}

std::vector<unsigned char> Inflate(const std::vector<unsigned char>& packed, std::size_t size) {
  std::vector<unsigned char> out(size + 16);
  uLongf got = out.size();
  EXPECT_EQ(uncompress(out.data(), &got, packed.data(), packed.size()), Z_OK);
  out.resize(got);
  return out;
}

std::vector<unsigned char> Noise(std::size_t size, unsigned seed) {
  std::vector<unsigned char> v(size);
  for (unsigned char& b : v) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<unsigned char>(seed >> 16);
  }
  return v;
}

TEST(FastDeflate, InflatesToTheSameBytes) {
  struct Case {
    std::string what;
    std::vector<unsigned char> data;
    std::size_t row;
  };
  std::vector<Case> cases;
  cases.push_back({"nothing", {}, 0});
  cases.push_back({"one byte", {42}, 0});
  cases.push_back({"one byte over three blocks", std::vector<unsigned char>(400000, 7), 0});
  {
    // Rows of noise, each the one above but for a byte: copies of the row above.
    std::vector<unsigned char> rows = Noise(2161, 1);
    for (int y = 1; y < 300; ++y) {
      rows.insert(rows.end(), rows.end() - 2161, rows.end());
      rows[rows.size() - 1 - (y * 37) % 2161] ^= 0x55;
    }
    cases.push_back({"rows repeated", rows, 2161});
    cases.push_back({"rows repeated, looked for as too far", rows, 40000});
  }
  cases.push_back({"noise over several blocks", Noise(600000, 9), 1000});
  {
    // Short runs of two and three, and runs that end where a block ends.
    std::vector<unsigned char> runs;
    for (int i = 0; runs.size() < (1 << 17) * 2 + 5; ++i)
      runs.insert(runs.end(), 1 + i % 300, static_cast<unsigned char>(i));
    cases.push_back({"runs of every length", runs, 0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<unsigned char> packed = Deflated(c.data.data(), c.data.size(), c.row);
    EXPECT_EQ(Inflate(packed, c.data.size()), c.data);
  }
}

TEST(FastDeflate, PacksAPictureLikeInputSmallerThanItIs) {
  // A gradient filtered by its left neighbour: small differences and runs.
  std::vector<unsigned char> rows;
  for (int y = 0; y < 200; ++y) {
    rows.push_back(1);
    for (int x = 0; x < 600; ++x) rows.push_back(static_cast<unsigned char>(x % 50 == 0));
  }
  const std::vector<unsigned char> packed = Deflated(rows.data(), rows.size(), 601);
  EXPECT_LT(packed.size(), rows.size() / 20);
}

}  // namespace
}  // namespace mf::frontend
