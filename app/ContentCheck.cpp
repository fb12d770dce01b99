#include "app/ContentCheck.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "app/InputScript.h"
#include "engine/anim/AnimatorCheck.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentRoot.h"
#include "engine/physics/LayerMatrix.h"
#include "game/base/GameLayers.h"
#include "integration/runtime/settings/IntegrationSettings.h"

namespace {

namespace Settings = Tarvik::Client::Integration::Runtime::Settings;

// The input tracks shipped with the content, in name order.
std::vector<std::filesystem::path> InputTracks(const std::filesystem::path& content) {
  std::vector<std::filesystem::path> tracks;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(content / "input", ec))
    if (entry.path().extension() == ".json") tracks.push_back(entry.path());
  std::sort(tracks.begin(), tracks.end());
  return tracks;
}

}  // namespace

std::string DescribeContentError(const fl::ContentError& e, const std::filesystem::path& root) {
  const std::string pointer = e.pointer().empty() ? "/" : e.pointer();
  return (root / e.file()).string() + ": at " + pointer + ": expected " + e.expected();
}

int CheckContent(const std::filesystem::path& content) {
  // Each part is checked on its own, so one run reports every bad file it can.
  bool sound = true;
  try {
    fl::World world;
    fl::ContentLoader loader(world, content);
    loader.CheckAll("scene.json");
    fl::CheckAnimators(loader, world);
  } catch (const fl::ContentError& e) {
    std::cerr << "frostline: bad content: " << DescribeContentError(e, content) << '\n';
    sound = false;
  }
  try {
    // As the boot reads it, and with every layer the game names.
    fl::LayerMatrix layers;
    layers.LoadFile(content / "physics.json");
    GameLayers::Resolve(layers);
  } catch (const fl::ContentError& e) {
    std::cerr << "frostline: bad content: " << DescribeContentError(e, content) << '\n';
    sound = false;
  }
  try {
    fl::ClipLibrary::Load(content, fl::AudioMixer::kRate);  // as the sound output loads them
  } catch (const fl::ContentError& e) {
    std::cerr << "frostline: bad content: " << DescribeContentError(e, content) << '\n';
    sound = false;
  }
  try {
    // The game runs on without the settings (its services stay inert), but not with bad ones.
    if (!Settings::IntegrationSettings::Load(content))
      std::cout << "note: no " << Settings::IntegrationSettings::ASSET_NAME
                << ".json: the outside services will stay inert\n";
  } catch (const std::exception& e) {
    std::cerr << "frostline: bad content: " << e.what() << '\n';
    sound = false;
  }
  const fl::ContentRoot root(content);
  for (const std::filesystem::path& track : InputTracks(content)) {
    try {
      // A track is read only from inside the content folder, as every file content names.
      const std::string file = "input/" + track.filename().string();
      if (!root.Contains(file))
        throw fl::ContentError(track.string(), "", "a file inside the content folder");
      InputScript::Load(track);
    } catch (const fl::ContentError& e) {
      std::cerr << "frostline: bad input track: " << e.what() << '\n';
      sound = false;
    }
  }
  if (!sound) return 2;
  std::cout << "content is sound: " << content.string() << '\n';
  return 0;
}
