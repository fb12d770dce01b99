// Every way a component's liveness can turn, each heard once and in the order the engine's
// systems depend on (which body leaves physics first, which system joins effects first).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace {

std::vector<std::string> journal;

// Writes "name+" or "name-" (its object's name) for a LiveChanged `c` hears; `heard` keeps the
// value of the last one.
void Hear(const fl::Component& c, bool live, bool& heard) {
  EXPECT_NE(live, heard) << c.gameObject().name << " heard the same turn twice";
  EXPECT_EQ(live, c.live()) << c.gameObject().name << " was told what it is not";
  heard = live;
  journal.push_back(c.gameObject().name + (live ? "+" : "-"));
}

class LiveProbe : public fl::Component {
  FL_TYPE(LiveProbe, fl::Component)
 public:
  bool heard = false;

 protected:
  void LiveChanged(bool live) override { Hear(*this, live, heard); }
};

// A behaviour hears its turns too, beside its own handlers.
class LiveBehaviour : public fl::Behaviour {
  FL_TYPE(LiveBehaviour, fl::Behaviour)
 public:
  bool heard = false;
  void OnEnable() override { journal.push_back(gameObject().name + ":OnEnable"); }
  void OnDisable() override { journal.push_back(gameObject().name + ":OnDisable"); }

 protected:
  void LiveChanged(bool live) override { Hear(*this, live, heard); }
};

// Destroys `target` in its Update, between two marks in the journal.
class Destroyer : public fl::Behaviour {
  FL_TYPE(Destroyer, fl::Behaviour)
 public:
  fl::GameObject* target = nullptr;
  void Update() override {
    journal.push_back("Update");
    fl::Destroy(target);
  }
  void LateUpdate() override { journal.push_back("LateUpdate"); }
};

}  // namespace

FL_DEFINE_TYPE(LiveProbe)
FL_DEFINE_TYPE(LiveBehaviour)
FL_DEFINE_TYPE(Destroyer)

namespace {

// A live chain A > B > C, an inactive root D with E below it (active itself), and a template
// P > Q; each has a probe. K is a root with a behaviour that hears its turns.
struct Scene {
  fl::World world;
  fl::GameObject *a, *b, *c, *d, *e, *p, *q, *k;

  Scene() {
    a = Probed(world.CreateObject("A"));
    b = Probed(world.CreateObject("B", &a->transform()));
    c = Probed(world.CreateObject("C", &b->transform()));
    d = world.CreateObject("D");
    d->SetActive(false);
    Probed(d);
    e = Probed(world.CreateObject("E", &d->transform()));
    p = Probed(world.CreateAsset("P"));
    q = Probed(world.CreateAsset("Q", &p->transform()));
    k = world.CreateObject("K");
    k->AddComponent<LiveBehaviour>();
  }
  static fl::GameObject* Probed(fl::GameObject* o) {
    o->AddComponent<LiveProbe>();
    return o;
  }
  static LiveProbe& ProbeOf(fl::GameObject* o) { return *o->GetComponent<LiveProbe>(); }
  void Step() {
    world.Step();
    journal.push_back("|");
  }
};

struct Case {
  const char* name;
  std::function<void(Scene&)> act;
  std::vector<std::string> heard;
};

const Case kCases[] = {
    {"disabling", [](Scene& s) { s.ProbeOf(s.b).SetEnabled(false); }, {"B-"}},
    {"disabling twice, then enabling",
     [](Scene& s) {
       s.ProbeOf(s.b).SetEnabled(false);
       s.ProbeOf(s.b).SetEnabled(false);
       s.ProbeOf(s.b).SetEnabled(true);
     },
     {"B-", "B+"}},
    {"toggling on an inactive object",
     [](Scene& s) {
       s.ProbeOf(s.e).SetEnabled(false);
       s.ProbeOf(s.e).SetEnabled(true);
     },
     {}},
    {"deactivating the root", [](Scene& s) { s.a->SetActive(false); }, {"A-", "B-", "C-"}},
    {"deactivating the middle", [](Scene& s) { s.b->SetActive(false); }, {"B-", "C-"}},
    {"re-activating",
     [](Scene& s) {
       s.b->SetActive(false);
       s.b->SetActive(true);
     },
     {"B-", "C-", "B+", "C+"}},
    {"an inactive child stays out while its parent comes back",
     [](Scene& s) {
       s.c->SetActive(false);
       s.a->SetActive(false);
       s.a->SetActive(true);
     },
     {"C-", "A-", "B-", "A+", "B+"}},
    {"a disabled probe stays out while its object comes back",
     [](Scene& s) {
       s.ProbeOf(s.b).SetEnabled(false);
       s.a->SetActive(false);
       s.a->SetActive(true);
     },
     {"B-", "A-", "C-", "A+", "C+"}},
    {"activating an object under an inactive parent", [](Scene& s) { s.e->SetActive(true); }, {}},
    {"moving under an inactive parent",
     [](Scene& s) { s.b->transform().SetParent(&s.d->transform()); },
     {"B-", "C-"}},
    {"moving out from under an inactive parent",
     [](Scene& s) { s.e->transform().SetParent(nullptr); },
     {"E+"}},
    {"activating an inactive root", [](Scene& s) { s.d->SetActive(true); }, {"D+", "E+"}},
    {"added to an inactive object, then activated",
     [](Scene& s) {
       Scene::Probed(s.world.CreateObject("F", &s.d->transform()));
       s.d->SetActive(true);
     },
     {"D+", "E+", "F+"}},
    {"added to an active object",
     [](Scene& s) { Scene::Probed(s.world.CreateObject("F", &s.c->transform())); },
     {"F+"}},
    {"destroying a component: at once, and never again",
     [](Scene& s) {
       fl::Destroy(&s.ProbeOf(s.b));
       s.Step();
     },
     {"B-", "|"}},
    {"destroying an object: its hierarchy at once, and never again",
     [](Scene& s) {
       fl::Destroy(s.b);
       s.ProbeOf(s.c).SetEnabled(false);
       s.b->SetActive(false);
       s.Step();
     },
     {"B-", "C-", "|"}},
    {"destroying an object later: as it is removed, children first",
     [](Scene& s) {
       fl::Destroy(s.b, 0.03f);
       s.Step();
       s.Step();
       s.Step();
     },
     {"|", "C-", "B-", "|", "|"}},
    {"destroying a component later: as it is removed",
     [](Scene& s) {
       fl::Destroy(&s.ProbeOf(s.c), 0.01f);
       s.Step();
     },
     {"C-", "|"}},
    {"destroying during a frame: at once, inside the handler",
     [](Scene& s) {
       s.a->AddComponent<Destroyer>()->target = s.b;
       s.Step();
     },
     {"Update", "B-", "C-", "LateUpdate", "|"}},
    {"unloading the scene: children first",
     [](Scene& s) { s.world.LoadSceneNow(0); },
     {"C-", "B-", "A-", "K:OnDisable", "K-"}},
    {"a copy turns live once it is made", [](Scene& s) { fl::Instantiate(*s.p); }, {"P+", "Q+"}},
    {"a copy with an inactive child",
     [](Scene& s) {
       s.q->SetActive(false);
       fl::Instantiate(*s.p);
     },
     {"P+"}},
    {"a copy under an inactive parent",
     [](Scene& s) { fl::Instantiate(*s.p, &s.d->transform()); },
     {}},
    {"a build tells what it made as it ends",
     [](Scene& s) {
       s.world.Build([&] {
         Scene::Probed(s.world.CreateObject("G"));
         Scene::Probed(s.world.CreateObject("H", &s.a->transform()));
         journal.push_back("built");
       });
     },
     {"built", "G+", "H+"}},
    {"a behaviour: after OnDisable",
     [](Scene& s) { s.k->SetActive(false); },
     {"K:OnDisable", "K-"}},
    {"a behaviour: after OnEnable",
     [](Scene& s) {
       s.k->SetActive(false);
       s.k->GetComponent<LiveBehaviour>()->SetEnabled(false);
       s.k->SetActive(true);
       s.k->GetComponent<LiveBehaviour>()->SetEnabled(true);
     },
     {"K:OnDisable", "K-", "K:OnEnable", "K+"}},
    {"a behaviour destroyed: at once, before its OnDisable at the removal",
     [](Scene& s) {
       fl::Destroy(s.k);
       s.Step();
     },
     {"K-", "K:OnDisable", "|"}},
};

class LiveChangedTest : public ::testing::TestWithParam<Case> {};

TEST_P(LiveChangedTest, EveryTurnHeardOnceInOrder) {
  Scene scene;
  EXPECT_EQ(journal, (std::vector<std::string>{"A+", "B+", "C+", "K:OnEnable", "K+"}))
      << "made by hand";
  journal.clear();
  GetParam().act(scene);
  EXPECT_EQ(journal, GetParam().heard);
  // No turn missed: every probe still there has last heard what it is.
  for (const auto& o : scene.world.objects()) {
    if (!o) continue;
    if (const auto* probe = o->GetComponent<LiveProbe>()) {
      EXPECT_EQ(probe->heard, probe->live()) << o->name << " missed a turn";
    }
    if (const auto* probe = o->GetComponent<LiveBehaviour>()) {
      EXPECT_EQ(probe->heard, probe->live()) << o->name << " missed a turn";
    }
  }
  journal.clear();
}

INSTANTIATE_TEST_SUITE_P(Turns, LiveChangedTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char* ch = info.param.name; *ch; ++ch)
    if (std::isalnum(static_cast<unsigned char>(*ch))) name += *ch;
  return name;
});

}  // namespace
