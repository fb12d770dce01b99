#pragma once
// What the store's tests share: a fresh folder per test, a second connection to a store's file
// (standing in for the sqlite3 tool or another program), the log lines a test caused, and work
// done without root's power over file permissions.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace fl {
namespace storetest {

namespace fs = std::filesystem;

// Records every log line while alive.
class LogCapture {
 public:
  LogCapture()
      : token_(Log::AddListener([this](const std::string& message, const std::string&,
                                       LogType type) { lines_[type].push_back(message); })) {}
  ~LogCapture() { Log::RemoveListener(token_); }
  const std::vector<std::string>& Of(LogType type) { return lines_[type]; }

 private:
  std::map<LogType, std::vector<std::string>> lines_;
  int token_;
};

// A second connection to the store's file, standing in for the sqlite3 tool or another process.
class Sql {
 public:
  explicit Sql(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    sqlite3_busy_timeout(db_, 2000);
  }
  ~Sql() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }
  // Every row as key -> "type:value", e.g. "integer:3" or "real:2.5".
  std::map<std::string, std::string> Rows() {
    std::map<std::string, std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT key, typeof(value) || ':' || value FROM prefs", -1,
                                 &stmt, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db_);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      rows[Text(stmt, 0)] = Text(stmt, 1);
    }
    sqlite3_finalize(stmt);
    return rows;
  }
  sqlite3* Handle() { return db_; }

  static std::string Text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, sqlite3_column_bytes(stmt, column)) : "<null>";
  }

 private:
  sqlite3* db_ = nullptr;
};

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Runs `work` on a thread of its own that lacks root's power to pass over file permissions
// (reading, writing and removing any file), as a player's game does: a test run as root would
// otherwise never meet a file it may not touch. Capabilities belong to a thread, so the rest
// of the test keeps its own; without root there is nothing to give up.
inline void WithoutRootsPowers(const std::function<void()>& work) {
  std::thread worker([&work] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2] = {};
    if (::syscall(SYS_capget, &header, caps) == 0) {
      for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        caps[cap / 32].effective &= ~(1u << (cap % 32));
      EXPECT_EQ(::syscall(SYS_capset, &header, caps), 0) << "cannot give up root's powers";
    }
    work();
  });
  worker.join();
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    dir_ =
        fs::temp_directory_path() / ("frostline-store-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path File(const std::string& sub = {}) const {
    return sub.empty() ? dir_ / "prefs.sqlite" : dir_ / sub / "prefs.sqlite";
  }

  fs::path dir_;
};

inline void MakeWithSql(const fs::path& file, const std::string& sql) {
  Sql db(file);
  db.Exec(sql);
}

}  // namespace storetest
}  // namespace fl
