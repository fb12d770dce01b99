#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "tests/CaseName.h"
#include "tests/support/Tone.h"

namespace fl {
namespace {

// What goes into a file made for a case; every field defaults to a good mono file.
struct Layout {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  int blockAlign = -1;  // -1: the frame's size
  size_t dataBytes = 200;
  bool extensible = false;
  bool chunkBefore = false;  // an odd-sized chunk of another kind before the format
  bool dataFirst = false;    // the data chunk before the format chunk
  bool noData = false;
  int dataSizeLie = 0;  // added to the data chunk's stated size
  const char* riff = "RIFF";
};

void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(uint8_t(v >> (8 * i)));
}
void Tag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8_t(tag[i]));
}

std::vector<uint8_t> Make(const Layout& l) {
  std::vector<uint8_t> fmt;
  Put(fmt, l.extensible ? 0xFFFE : l.format, 2);
  Put(fmt, l.channels, 2);
  Put(fmt, l.rate, 4);
  Put(fmt, l.rate * l.channels * l.bits / 8, 4);
  Put(fmt, l.blockAlign >= 0 ? uint32_t(l.blockAlign) : uint32_t(l.channels * l.bits / 8), 2);
  Put(fmt, l.bits, 2);
  if (l.extensible) {
    Put(fmt, 22, 2);        // extra bytes
    Put(fmt, l.bits, 2);    // valid bits
    Put(fmt, 0, 4);         // channel mask
    Put(fmt, l.format, 2);  // the sub-format's first two bytes name the format
    fmt.insert(fmt.end(), 14, 0);
  }
  std::vector<uint8_t> body;
  Tag(body, "WAVE");
  auto chunk = [&](const char* tag, const std::vector<uint8_t>& bytes, int lie = 0) {
    Tag(body, tag);
    Put(body, uint32_t(int(bytes.size()) + lie), 4);
    body.insert(body.end(), bytes.begin(), bytes.end());
    if (bytes.size() % 2) body.push_back(0);
  };
  std::vector<uint8_t> data(l.dataBytes);
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = uint8_t(i * 7);
  if (l.chunkBefore) chunk("LIST", {1, 2, 3});
  if (l.dataFirst) chunk("data", data, l.dataSizeLie);
  chunk("fmt ", fmt);
  if (!l.dataFirst && !l.noData) chunk("data", data, l.dataSizeLie);
  std::vector<uint8_t> file;
  Tag(file, l.riff);
  Put(file, uint32_t(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

struct HeaderCase {
  const char* what;
  Layout layout;
  const char* error;  // what the message says is expected; null: the file is good
  int channels = 1;
  size_t frames = 0;
};

class WavHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WavHeaderTest, ReadsGoodFilesAndNamesWhatABadOneLacks) {
  const HeaderCase& c = GetParam();
  const std::vector<uint8_t> bytes = Make(c.layout);
  if (!c.error) {
    const WavSound s = WavFile::Parse(bytes, "sounds/case.wav");
    EXPECT_EQ(s.channels, c.channels);
    EXPECT_EQ(s.rate, int(c.layout.rate));
    EXPECT_EQ(s.frames(), c.frames);
    // Samples are little-endian 16-bit, as written.
    EXPECT_EQ(uint16_t(s.samples[1]), uint16_t(14 | (21 << 8)));
    return;
  }
  try {
    WavFile::Parse(bytes, "sounds/case.wav");
    FAIL() << "accepted: " << c.what;
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "sounds/case.wav");
    EXPECT_NE(e.expected().find(c.error), std::string::npos) << e.what();
  }
}

Layout With(void (*change)(Layout&)) {
  Layout l;
  change(l);
  return l;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WavHeaderTest,
    ::testing::Values(
        HeaderCase{"mono at 22050 Hz", {}, nullptr, 1, 100},
        HeaderCase{"stereo at 44100 Hz", With([](Layout& l) {
                     l.channels = 2;
                     l.rate = 44100;
                   }),
                   nullptr, 2, 50},
        HeaderCase{"another chunk of odd size before the format",
                   With([](Layout& l) { l.chunkBefore = true; }), nullptr, 1, 100},
        HeaderCase{"the extensible header naming PCM", With([](Layout& l) { l.extensible = true; }),
                   nullptr, 1, 100},
        HeaderCase{"not a RIFF file", With([](Layout& l) { l.riff = "RIFX"; }), "RIFF"},
        HeaderCase{"8-bit samples", With([](Layout& l) { l.bits = 8; }), "16-bit samples, not 8"},
        HeaderCase{"float samples", With([](Layout& l) { l.format = 3; }),
                   "uncompressed PCM (format 1), not format 3"},
        HeaderCase{"the extensible header naming floats", With([](Layout& l) {
                     l.extensible = true;
                     l.format = 3;
                   }),
                   "not format 3"},
        HeaderCase{"six channels", With([](Layout& l) { l.channels = 6; }),
                   "mono or stereo, not 6"},
        HeaderCase{"a rate of 500 Hz", With([](Layout& l) { l.rate = 500; }),
                   "a rate from 1000 to 384000 Hz, not 500"},
        HeaderCase{"a block size other than the frame's", With([](Layout& l) { l.blockAlign = 4; }),
                   "frames of 2 bytes, not 4"},
        HeaderCase{"a data chunk longer than the file", With([](Layout& l) { l.dataSizeLie = 40; }),
                   "cut short"},
        HeaderCase{"the data before the format", With([](Layout& l) { l.dataFirst = true; }),
                   "\"fmt \" chunk before the \"data\""},
        HeaderCase{"no data chunk", With([](Layout& l) { l.noData = true; }), "a \"data\" chunk"},
        HeaderCase{"half a stereo frame", With([](Layout& l) {
                     l.channels = 2;
                     l.dataBytes = 202;
                   }),
                   "whole frames"},
        HeaderCase{"no sound at all", With([](Layout& l) { l.dataBytes = 0; }),
                   "at least one frame"}),
    frostline::testing::ByWhat());

TEST(WavFileTest, AFileMadeWithItsHeaderReadsBackSampleForSample) {
  const std::vector<int16_t> tone = fltest::Sine(440, 48000, 480, 2);
  const uint32_t bytes = uint32_t(tone.size() * 2);
  const auto header = WavFile::Header(2, 48000, bytes);
  std::vector<uint8_t> file(header.begin(), header.end());
  file.resize(file.size() + bytes);
  std::memcpy(file.data() + header.size(), tone.data(), bytes);
  const WavSound s = WavFile::Parse(file, "out.wav");
  EXPECT_EQ(s.channels, 2);
  EXPECT_EQ(s.rate, 48000);
  EXPECT_EQ(s.samples, tone);
}

TEST(WavFileTest, AnEmptyFileIsNoSound) {
  EXPECT_THROW(WavFile::Parse({}, "sounds/empty.wav"), ContentError);
}

}  // namespace
}  // namespace fl
