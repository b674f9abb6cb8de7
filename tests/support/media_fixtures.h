// Small picture files the media tests write themselves, and access to the corpus.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vor::test {

// A bottom-up 24-bit .bmp of one colour (0xRRGGBB).
std::string BmpFile(int width, int height, std::uint32_t colour);
// A baseline JPEG made with libjpeg: a colour gradient, or grey levels when `gray`.
std::string JpegFile(int width, int height, bool gray);
// A file of the corpus as bytes; empty when the corpus is absent.
std::string CorpusFile(const std::string& relative);

inline std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace vor::test
