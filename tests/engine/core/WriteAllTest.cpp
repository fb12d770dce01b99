// A whole buffer to a file descriptor: all of it to a file, what went out and why the rest did not
// when the other end takes no more.
#include "engine/core/WriteAll.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

TEST(WriteAllTest, AFileTakesAllOfABufferLargerThanOneWriteMayTake) {
  char name[] = "/tmp/write-all-test-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  std::string data(3 << 20, '\0');
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = char('a' + i % 26);
  std::string reason;
  EXPECT_EQ(fl::WriteAll(fd, data, &reason), data.size());
  EXPECT_EQ(reason, "");
  std::string back(data.size() + 1, '\0');
  EXPECT_EQ(pread(fd, back.data(), back.size(), 0), ssize_t(data.size()));
  back.resize(data.size());
  EXPECT_EQ(back, data);
  close(fd);
  unlink(name);
}

TEST(WriteAllTest, WhenTheOtherEndTakesNoMoreItSaysHowMuchWentOutAndWhy) {
  int pipe[2];
  ASSERT_EQ(pipe2(pipe, O_NONBLOCK), 0);
  const long capacity = fcntl(pipe[1], F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  std::string reason;
  EXPECT_EQ(fl::WriteAll(pipe[1], std::string(std::size_t(capacity) * 2, 'x'), &reason),
            std::size_t(capacity))
      << "a full pipe stops it";
  EXPECT_EQ(reason, std::strerror(EAGAIN));
  close(pipe[0]);
  close(pipe[1]);
}

TEST(WriteAllTest, AFullDiskTakesNothing) {
  const int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  std::string reason;
  EXPECT_EQ(fl::WriteAll(fd, "a line\n", &reason), 0u);
  EXPECT_EQ(reason, std::strerror(ENOSPC));
  close(fd);
}

}  // namespace
