#pragma once
// FastDeflate: a zlib stream (RFC 1950, deflate of RFC 1951) made for filtered picture rows,
// in about two thirds of the time of zlib's fastest level (bench/frontend_deflate_bench).
//
// zlib looks for repeats anywhere in the last 32 KB; a screenshot's rows, filtered by their
// left neighbour, repeat in two ways that matter: a run of one byte (a flat colour filters to
// zeros) and the row above. Only those two are looked for, each with one comparison, and each
// block of input gets Huffman codes of its own, which is where most of the saving of a
// picture's small filtered values comes from. Any inflater reads the result.
#include <cstddef>

namespace mf::frontend {

/// The most bytes the stream of `size` bytes can take, with room to spare for the writing.
std::size_t FastDeflateBound(std::size_t size);
/// `data` as a zlib stream, written to `out`, which has FastDeflateBound(size) bytes (only those
/// written are touched, so a buffer laid out ahead costs its written pages alone); returns its
/// length. `rowBytes` is the distance back at which the row above starts (0 or more than
/// 32768: not looked for).
std::size_t FastDeflate(const unsigned char* data, std::size_t size, std::size_t rowBytes,
                        unsigned char* out);

}  // namespace mf::frontend
