#include "frontend/fast_deflate.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <queue>
#include <vector>

namespace mf::frontend {

namespace {

constexpr std::size_t kBlockBytes = 1 << 17;  // input bytes per block, each with its own codes
constexpr int kMaxMatch = 258, kMinMatch = 3;
constexpr std::size_t kWindow = 32768;

// A token: a literal byte (below 256), or a match: bit 31, its length << 16, its distance.
constexpr std::uint32_t kMatch = 0x80000000u;

struct LengthCode {
  std::uint16_t symbol, extraBits, base;
};
// Lengths 3..258 as deflate's symbols 257..285 with their extra bits.
const std::array<LengthCode, 259>& LengthCodes() {
  static const std::array<LengthCode, 259> table = [] {
    static const int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::array<LengthCode, 259> t{};
    for (int code = 0; code < 29; ++code) {
      const int last = code == 28 ? 258 : base[code + 1] - 1;
      for (int len = base[code]; len <= last && len <= 258; ++len)
        t[len] = {static_cast<std::uint16_t>(257 + code), static_cast<std::uint16_t>(extra[code]),
                  static_cast<std::uint16_t>(base[code])};
    }
    // 258 has a symbol of its own (285), not 284 with extra bits.
    t[258] = {285, 0, 258};
    return t;
  }();
  return table;
}

struct DistanceCode {
  int symbol, extraBits, base;
};
DistanceCode DistanceCodeOf(std::size_t distance) {
  static const int base[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                               33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  int code = 0;
  while (code + 1 < 30 && base[code + 1] <= static_cast<int>(distance)) ++code;
  return {code, code < 4 ? 0 : code / 2 - 1, base[code]};
}

// Code lengths of at most `limit` bits for `freq` (a length of 0 for an unused symbol). At
// least two symbols get a code, so every tree is complete.
std::vector<std::uint8_t> CodeLengths(std::vector<std::uint32_t> freq, int limit) {
  const std::size_t n = freq.size();
  int used = 0;
  for (std::uint32_t f : freq) used += f > 0;
  for (std::size_t s = 0; used < 2 && s < n; ++s) {
    if (freq[s] == 0) {
      freq[s] = 1;
      ++used;
    }
  }
  std::vector<std::uint8_t> lengths(n, 0);
  for (;;) {
    // Huffman's tree over the used symbols: leaves 0..n-1, inner nodes after.
    using Node = std::pair<std::uint64_t, int>;  // weight, node
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    std::vector<int> parent(2 * n, -1);
    for (std::size_t s = 0; s < n; ++s) {
      if (freq[s] > 0) queue.push({freq[s], static_cast<int>(s)});
    }
    int next = static_cast<int>(n);
    while (queue.size() > 1) {
      const Node a = queue.top();
      queue.pop();
      const Node b = queue.top();
      queue.pop();
      parent[a.second] = parent[b.second] = next;
      queue.push({a.first + b.first, next++});
    }
    int longest = 0;
    for (std::size_t s = 0; s < n; ++s) {
      if (freq[s] == 0) {
        lengths[s] = 0;
        continue;
      }
      int depth = 0;
      for (int node = static_cast<int>(s); parent[node] >= 0; node = parent[node]) ++depth;
      lengths[s] = static_cast<std::uint8_t>(depth);
      longest = std::max(longest, depth);
    }
    if (longest <= limit) return lengths;
    // Too deep: flatten the counts and build again (rare; a picture's counts are smooth).
    for (std::uint32_t& f : freq) {
      if (f > 0) f = (f >> 1) | 1;
    }
  }
}

// Canonical codes for `lengths` (RFC 1951 3.2.2), bit-reversed: deflate sends a code's first
// bit first into a stream that is filled from the low bit.
std::vector<std::uint16_t> Codes(const std::vector<std::uint8_t>& lengths) {
  int count[16] = {};
  for (std::uint8_t l : lengths) ++count[l];
  count[0] = 0;
  int next[16] = {};
  for (int bits = 1, code = 0; bits < 16; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    const int len = lengths[s];
    if (len == 0) continue;
    int code = next[len]++, reversed = 0;
    for (int i = 0; i < len; ++i, code >>= 1) reversed = (reversed << 1) | (code & 1);
    codes[s] = static_cast<std::uint16_t>(reversed);
  }
  return codes;
}

// Bits into a buffer laid out ahead, filled from the low bit, written 4 bytes at a time.
class BitWriter {
 public:
  /// Writes to `buffer`; the caller sees that it has room (FastDeflateBound).
  explicit BitWriter(unsigned char* buffer) : buffer_(buffer) {}
  void Put(std::uint32_t value, int bits) {
    bits_ |= static_cast<std::uint64_t>(value) << count_;
    count_ += bits;
    if (count_ >= 32) {
      const std::uint32_t word = static_cast<std::uint32_t>(bits_);
      std::memcpy(buffer_ + size_, &word, 4);  // little-endian, as the stream is
      size_ += 4;
      bits_ >>= 32;
      count_ -= 32;
    }
  }
  /// Writes out the last bits (padded to a byte); returns the bytes written.
  std::size_t Finish() {
    for (; count_ > 0; count_ -= 8) {
      buffer_[size_++] = static_cast<unsigned char>(bits_);
      bits_ >>= 8;
    }
    return size_;
  }

 private:
  unsigned char* buffer_;
  std::size_t size_ = 0;
  std::uint64_t bits_ = 0;
  int count_ = 0;
};

// The tokens of data[begin, end): runs of the byte before, copies of the row above, literals.
void Tokenise(const unsigned char* data, std::size_t begin, std::size_t end, std::size_t row,
              std::vector<std::uint32_t>& tokens) {
  tokens.clear();
  for (std::size_t i = begin; i < end;) {
    const std::size_t most = std::min<std::size_t>(kMaxMatch, end - i);
    if (i > 0 && data[i] == data[i - 1]) {
      std::size_t len = 1;
      while (len < most && data[i + len] == data[i - 1]) ++len;
      if (len >= kMinMatch) {
        tokens.push_back(kMatch | static_cast<std::uint32_t>(len) << 16 | 1u);
        i += len;
        continue;
      }
    }
    if (row > 0 && i >= row && data[i] == data[i - row]) {
      std::size_t len = 1;
      while (len < most && data[i + len] == data[i - row + len]) ++len;
      if (len >= kMinMatch) {
        tokens.push_back(kMatch | static_cast<std::uint32_t>(len) << 16 |
                         static_cast<std::uint32_t>(row));
        i += len;
        continue;
      }
    }
    tokens.push_back(data[i++]);
  }
}

void WriteBlock(const std::vector<std::uint32_t>& tokens, std::size_t row, bool last,
                BitWriter& bits) {
  const auto& lengthCodes = LengthCodes();
  // The two distances there are: the byte before and the row above.
  const DistanceCode one = DistanceCodeOf(1), above = DistanceCodeOf(row > 0 ? row : 1);
  auto distanceCode = [&](std::uint32_t distance) { return distance == 1 ? one : above; };
  std::vector<std::uint32_t> litFreq(286, 0), distFreq(30, 0);
  for (std::uint32_t t : tokens) {
    if (t & kMatch) {
      ++litFreq[lengthCodes[(t >> 16) & 0x1FF].symbol];
      ++distFreq[distanceCode(t & 0xFFFF).symbol];
    } else {
      ++litFreq[t];
    }
  }
  litFreq[256] = 1;  // the end of the block
  const std::vector<std::uint8_t> litLengths = CodeLengths(litFreq, 15),
                                  distLengths = CodeLengths(distFreq, 15);
  const std::vector<std::uint16_t> litCodes = Codes(litLengths), distCodes = Codes(distLengths);

  int nlit = 286, ndist = 30;
  while (nlit > 257 && litLengths[nlit - 1] == 0) --nlit;
  while (ndist > 1 && distLengths[ndist - 1] == 0) --ndist;
  // The code lengths themselves, sent plainly (no repeat codes) in a code of their own.
  std::vector<std::uint32_t> clFreq(19, 0);
  for (int s = 0; s < nlit; ++s) ++clFreq[litLengths[s]];
  for (int s = 0; s < ndist; ++s) ++clFreq[distLengths[s]];
  const std::vector<std::uint8_t> clLengths = CodeLengths(clFreq, 7);
  const std::vector<std::uint16_t> clCodes = Codes(clLengths);
  static const int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  int nclen = 19;
  while (nclen > 4 && clLengths[kOrder[nclen - 1]] == 0) --nclen;

  bits.Put(last ? 1 : 0, 1);
  bits.Put(2, 2);  // Huffman codes of the block's own
  bits.Put(nlit - 257, 5);
  bits.Put(ndist - 1, 5);
  bits.Put(nclen - 4, 4);
  for (int i = 0; i < nclen; ++i) bits.Put(clLengths[kOrder[i]], 3);
  for (int s = 0; s < nlit; ++s) bits.Put(clCodes[litLengths[s]], clLengths[litLengths[s]]);
  for (int s = 0; s < ndist; ++s) bits.Put(clCodes[distLengths[s]], clLengths[distLengths[s]]);

  for (std::uint32_t t : tokens) {
    if (!(t & kMatch)) {
      bits.Put(litCodes[t], litLengths[t]);
      continue;
    }
    const int len = (t >> 16) & 0x1FF;
    const LengthCode& lc = lengthCodes[len];
    bits.Put(litCodes[lc.symbol], litLengths[lc.symbol]);
    if (lc.extraBits) bits.Put(len - lc.base, lc.extraBits);
    const DistanceCode dc = distanceCode(t & 0xFFFF);
    bits.Put(distCodes[dc.symbol], distLengths[dc.symbol]);
    if (dc.extraBits) bits.Put(static_cast<std::uint32_t>((t & 0xFFFF) - dc.base), dc.extraBits);
  }
  bits.Put(litCodes[256], litLengths[256]);
}

}  // namespace

std::size_t FastDeflateBound(std::size_t size) {
  // At most 15 bits a literal, each block's codes in under 400 bytes, the check's 4 bytes and
  // the 4 a last word may write past the end.
  return 2 + size * 2 + (size / kBlockBytes + 1) * 512 + 8;
}

std::size_t FastDeflate(const unsigned char* data, std::size_t size, std::size_t rowBytes,
                        unsigned char* out) {
  if (rowBytes > kWindow) rowBytes = 0;
  BitWriter bits(out);
  bits.Put(0x78, 8);  // deflate, 32 KB window, no dictionary
  bits.Put(0x01, 8);
  std::vector<std::uint32_t> tokens;
  tokens.reserve(kBlockBytes);
  std::size_t begin = 0;
  do {
    const std::size_t end = std::min(size, begin + kBlockBytes);
    Tokenise(data, begin, end, rowBytes, tokens);
    WriteBlock(tokens, rowBytes, end == size, bits);
    begin = end;
  } while (begin < size);
  std::size_t length = bits.Finish();
  const uLong check = adler32(adler32(0, nullptr, 0), data, static_cast<uInt>(size));
  for (int shift = 24; shift >= 0; shift -= 8)
    out[length++] = static_cast<unsigned char>(check >> shift);
  return length;
}

}  // namespace mf::frontend
