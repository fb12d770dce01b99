#include "app/OutputTarget.h"

#include <fstream>
#include <string_view>
#include <system_error>

#include "app/InputScript.h"
#include "app/ResolvedPath.h"
#include "app/SimRow.h"
#include "engine/content/ContentError.h"

namespace fs = std::filesystem;

namespace {

// Enough of a file's beginning to tell its kind.
std::string Head(const fs::path& file, size_t bytes) {
  std::ifstream in(file, std::ios::binary);
  std::string head(bytes, '\0');
  in.read(head.data(), std::streamsize(bytes));
  head.resize(size_t(in.gcount()));
  return head;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  return ResolvedPath(a) == ResolvedPath(b);
}

const char* KindName(OutputTarget::Kind kind) {
  switch (kind) {
    case OutputTarget::Kind::kInputTrack:
      return "an input track";
    case OutputTarget::Kind::kPng:
      return "a PNG picture";
    case OutputTarget::Kind::kWav:
      return "a WAV sound";
    case OutputTarget::Kind::kSimTable:
      return "a table the simulator wrote";
    case OutputTarget::Kind::kSimPlot:
      return "a plot the simulator wrote";
  }
  return "";
}

}  // namespace

bool OutputTarget::IsOfKind(const fs::path& file, Kind kind) {
  switch (kind) {
    case Kind::kInputTrack:
      try {
        InputScript::Load(file);
        return true;
      } catch (const fl::ContentError&) {
        return false;
      }
    case Kind::kPng:
      return Head(file, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
    case Kind::kWav: {
      const std::string head = Head(file, 12);
      return head.size() == 12 && head.starts_with("RIFF") && head.substr(8) == "WAVE";
    }
    case Kind::kSimTable: {
      // Its header starts with the first column's name; later columns may have been added.
      const std::string_view header = SimRow::kHeader;
      return Head(file, 64).starts_with(header.substr(0, header.find(',') + 1));
    }
    case Kind::kSimPlot: {
      const std::string head = Head(file, 4096);
      return (head.starts_with("<?xml") || head.starts_with("<svg")) &&
             head.find("frostline sim") != std::string::npos;
    }
  }
  return false;
}

std::string OutputTarget::Refusal(const fs::path& file, Kind kind, const Guarded& guarded) {
  for (const auto& [folder, what] : guarded.folders)
    if (LiesInside(file, folder)) return file.string() + " is in " + what + "; write it elsewhere";
  for (const auto& [other, what] : guarded.files)
    if (SameFile(file, other)) return file.string() + " is " + what;
  std::error_code ec;
  if (fs::exists(file, ec) && !IsOfKind(file, kind))
    return file.string() + " exists and is not " + KindName(kind) +
           "; it is left alone (remove it, or choose another name)";
  return {};
}
