#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentError.h"
#include "engine/content/FileSizeLimit.h"
#include "tests/support/Tone.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           ("fl_clips_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "content" / "sounds");
    content = root / "content";
  }
  void TearDown() override { fs::remove_all(root); }

  void WriteTone(const fs::path& file, int rate, double seconds) {
    const auto tone = fltest::Sine(440, rate, size_t(rate * seconds));
    const auto header = WavFile::Header(1, rate, uint32_t(tone.size() * 2));
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    out.write(reinterpret_cast<const char*>(tone.data()), std::streamsize(tone.size() * 2));
  }
  // The file the error names, or "" when the library loaded.
  std::string BadFile() {
    try {
      ClipLibrary::Load(content, AudioMixer::kRate);
    } catch (const ContentError& e) {
      return e.file();
    }
    return "";
  }

  fs::path root, content;
};

TEST_F(ClipLibraryTest, EveryWavFileIsAClipByItsName) {
  WriteTone(content / "sounds" / "up.wav", 22050, 0.2);
  WriteTone(content / "sounds" / "death.wav", 48000, 0.5);
  std::ofstream(content / "sounds" / "notes.txt") << "not a sound";
  const ClipLibrary clips = ClipLibrary::Load(content, AudioMixer::kRate);
  EXPECT_EQ(clips.size(), 2u);
  ASSERT_NE(clips.Find("up"), nullptr);
  EXPECT_EQ(clips.Find("up")->rate(), AudioMixer::kRate);
  EXPECT_EQ(clips.Find("up")->frames(), size_t(AudioMixer::kRate / 5));
  EXPECT_EQ(clips.Find("death")->frames(), size_t(AudioMixer::kRate / 2));
  EXPECT_EQ(clips.Find("notes"), nullptr);
  EXPECT_EQ(clips.Find("sounds/up"), nullptr);
}

TEST_F(ClipLibraryTest, ContentWithoutSoundsHasNoClips) {
  fs::remove_all(content / "sounds");
  EXPECT_EQ(ClipLibrary::Load(content, AudioMixer::kRate).size(), 0u);
}

TEST_F(ClipLibraryTest, ABadFileIsNamedInsideTheContentFolder) {
  WriteTone(content / "sounds" / "a.wav", 22050, 0.1);
  std::ofstream(content / "sounds" / "b.wav") << "RIFF????WAVEjunk";
  EXPECT_EQ(BadFile(), "sounds/b.wav");
}

TEST_F(ClipLibraryTest, AFileLeadingOutOfTheContentFolderIsRefused) {
  WriteTone(root / "outside.wav", 22050, 0.1);
  fs::create_symlink(root / "outside.wav", content / "sounds" / "sneaky.wav");
  EXPECT_EQ(BadFile(), "sounds/sneaky.wav");
}

TEST_F(ClipLibraryTest, AFileTooLargeIsRefusedUnread) {
  {
    std::ofstream big(content / "sounds" / "huge.wav", std::ios::binary);
    big.seekp(std::streamoff(FileSizeLimit::kMaxBytes) + 1);
    big.put(0);
  }
  EXPECT_EQ(BadFile(), "sounds/huge.wav");
  try {
    ClipLibrary::Load(content, AudioMixer::kRate);
  } catch (const ContentError& e) {
    EXPECT_EQ(e.expected(), "a file of at most 16 MiB (it has 16777218 bytes)");
  }
}

// A small file can still be a long sound, which converted to the mixer's rate would take far
// more memory than the file: 16 MiB at 1 kHz is over four hours. Up to the limit a clip loads.
TEST_F(ClipLibraryTest, ASoundLongerThanTheLimitIsRefusedBeforeItIsConverted) {
  const double limit = ClipLibrary::kMaxSeconds;
  WriteTone(content / "sounds" / "long.wav", 1000, limit);
  const ClipLibrary clips = ClipLibrary::Load(content, AudioMixer::kRate);
  ASSERT_NE(clips.Find("long"), nullptr);
  EXPECT_EQ(clips.Find("long")->frames(), size_t(limit * AudioMixer::kRate));

  WriteTone(content / "sounds" / "long.wav", 1000, limit + 0.01);
  try {
    ClipLibrary::Load(content, AudioMixer::kRate);
    ADD_FAILURE() << "a sound longer than the limit loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "sounds/long.wav");
    EXPECT_EQ(e.expected(), "a sound of at most " + std::to_string(int(limit)) +
                                " seconds (it lasts " + std::to_string(int(limit)) +
                                ".01 seconds)");
  }
}

}  // namespace
}  // namespace fl
