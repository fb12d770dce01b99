#pragma once
// One game per save. A game takes this lock on its data folder before it reads the save and holds
// it for the whole run: an exclusive advisory lock (flock) on `DIR/prefs.lock`, in which the holder
// writes its process id. A second game on the same folder finds it taken and is told by whom. The
// kernel lets go of the lock when its process ends, however it ends, so the lock of a game that
// died never blocks; the file itself stays and means nothing by itself.
//
// In a browser the page holds a Web Lock on the save before it starts the game
// (engine/web/site/frostline.js), so a second tab never gets this far: there the lock is always
// had.
#include <filesystem>
#include <string>

namespace fl {

class SaveLock {
 public:
  SaveLock() = default;
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Takes the lock of the save in `folder` (created when missing). False only when another
  // process holds it. A lock that cannot be taken for another reason (a folder that cannot be
  // written) is logged and the game goes on: it cannot save there either, so it spoils nothing.
  bool Take(const std::filesystem::path& folder);
  // Why Take said no, in one line that names the folder and the process holding it.
  const std::string& refusal() const { return refusal_; }

 private:
  [[maybe_unused]] int fd_ = -1;  // the lock file; none in the browser build
  std::string refusal_;
};

}  // namespace fl
