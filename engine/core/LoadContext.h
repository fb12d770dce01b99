#pragma once
// What field loaders need from the content loader: where they are (for error messages), and a
// way to turn a reference in the content into an object once the whole file is built.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace fl {

class Object;
class World;
using Json = nlohmann::json;

class LoadContext {
 public:
  virtual ~LoadContext() = default;

  // Reports bad content at the current JSON pointer; never returns.
  [[noreturn]] virtual void Fail(const std::string& expected) = 0;
  virtual void Push(std::string_view key) = 0;
  virtual void Push(size_t index) = 0;
  virtual void Pop() = 0;

  // Resolves a reference ({"ref": path, "component": type}, {"asset": path}, {"material": name}).
  // `assign` receives the target (a game object, or the named component) and returns false when
  // it is not of the wanted type; the loader then reports `expected` at this pointer.
  // `assign` is called before Resolve returns, or not at all: it may hold pointers into the value
  // being loaded. A reference to an object of the file cannot be resolved before the whole file
  // is built; the content loader then loads the field again from the same JSON once it is, so a
  // later override of the field simply replaces it.
  virtual void Resolve(const Json& reference, std::function<bool(Object*)> assign,
                       std::string expected) = 0;
  // A template reference ({"asset": path}) that is built only when the returned function is
  // first called. A loader that cannot wait builds it now.
  virtual std::function<Object*()> ResolveLater(const Json& reference, std::string expected) {
    Object* target = nullptr;
    Resolve(
        reference,
        [&target](Object* o) {
          target = o;
          return true;
        },
        std::move(expected));
    return [target] { return target; };
  }

  // Another content file ("animators/soldier.json"), parsed and cached by the loader, for assets
  // that live in files of their own. Null when there is no such file; malformed JSON throws a
  // ContentError that names that file.
  virtual const Json* ContentFile(const std::string& file) {
    (void)file;
    return nullptr;
  }
  // The world being built into, where shared assets such as parsed animators are kept; null
  // outside the content loader.
  virtual World* world() { return nullptr; }

  // A picture named here, as a file of the content folder ("sprites/bar.png"): the content
  // loader reports bad content at this pointer when the game may not read it (it leads outside
  // the folder, or it is too large). Nothing outside the content loader.
  virtual void Picture(const std::string& file) { (void)file; }

  // Scope guard for Push/Pop.
  class Scope {
   public:
    Scope(LoadContext& ctx, std::string_view key) : ctx_(ctx) { ctx_.Push(key); }
    Scope(LoadContext& ctx, size_t index) : ctx_(ctx) { ctx_.Push(index); }
    ~Scope() { ctx_.Pop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& ctx_;
  };
};

}  // namespace fl
