/*
 * Stands in for a real back-end so that tests can compare calls as plain strings. Each override
 * joins its arguments with commas and hands the text to one helper, which puts the adapter's name
 * in front; LevelUp(4) on "metrica" becomes "metrica: LevelUp 4". Absent levels and stages are
 * written as "-", so they differ from number 0.
 */
#pragma once
// An adapter that writes each call it receives, with its arguments, into a shared journal.
#include <string>
#include <vector>

#include "integration/runtime/analytics/IAnalyticsAdapter.h"

namespace Tarvik::Client::Integration::Runtime::Analytics::Test {

class RecordingAdapter : public IAnalyticsAdapter {
 public:
  // The journal is held by reference and must outlive the adapter. Sharing one between several
  // adapters records their calls in the order they happened.
  RecordingAdapter(std::string name, Analytics::AnalyticType type,
                   std::vector<std::string>& journal)
      : _name(std::move(name)), _type(type), _journal(journal) {}

  Analytics::AnalyticType AnalyticType() const override { return _type; }
  void Initialize(const Settings::IntegrationSettings&) override { Note("Initialize"); }
  void VideoAdsAvailable(Text t, Text p, Text r) override {
    Note("VideoAdsAvailable " + t + "," + p + "," + r);
  }
  void VideoAdsStared(Text t, Text p, Text r) override {
    Note("VideoAdsStared " + t + "," + p + "," + r);
  }
  void VideoAdsWatch(Text t, Text p, Text r, Level l) override {
    Note("VideoAdsWatch " + t + "," + p + "," + r + "," + Number(l));
  }
  // std::to_string writes six decimals, so 0.99f is recorded as 0.990000.
  void PaymentSucceed(Text id, Text c, float price, Text type) override {
    Note("PaymentSucceed " + id + "," + c + "," + std::to_string(price) + "," + type);
  }
  void RateUs(Text s, int r) override { Note("RateUs " + s + "," + std::to_string(r)); }
  void LevelStart(Level l, Text m) override { Note("LevelStart " + Number(l) + "," + m); }
  void LevelFinish(Level l, Text m, Text r, int t, int p, int c) override {
    Note("LevelFinish " + Number(l) + "," + m + "," + r + "," + std::to_string(t) + "," +
         std::to_string(p) + "," + std::to_string(c));
  }
  void StageStart(Level l, Stage s) override {
    Note("StageStart " + Number(l) + "," + (s ? std::to_string(s->StageNumber) : "-"));
  }
  void StageFinish(Level l, Stage s, Text r, int t, int p, int c) override {
    Note("StageFinish " + Number(l) + "," + (s ? std::to_string(s->StageNumber) : "-") + "," + r +
         "," + std::to_string(t) + "," + std::to_string(p) + "," + std::to_string(c));
  }
  void Tutorial(Text s) override { Note("Tutorial " + s); }
  void Technical(Text s, bool f) override { Note("Technical " + s + "," + (f ? "1" : "0")); }
  void LevelUp(int l) override { Note("LevelUp " + std::to_string(l)); }
  void Errors(Text t, Text p, Text e) override { Note("Errors " + t + "," + p + "," + e); }
  void SkinUnlock(Text a, Text b, Text c, Text d) override {
    Note("SkinUnlock " + a + "," + b + "," + c + "," + d);
  }
  void AbGroup(Text e, Text g) override { Note("AbGroup " + e + "," + g); }
  // Records the number of parameters rather than their contents; an absent map and an empty one
  // both give 0.
  void CustomEvent(Text e, Params p, bool s) override {
    Note("CustomEvent " + e + "," + std::to_string(p ? p->Size() : 0) + "," + (s ? "1" : "0"));
  }

 private:
  // Only the level number is kept, so expected strings cannot tell apart levels that differ in
  // other fields.
  static std::string Number(Level l) { return l ? std::to_string(l->LevelNumber) : "-"; }
  void Note(const std::string& call) { _journal.push_back(_name + ": " + call); }

  std::string _name;
  Analytics::AnalyticType _type;
  std::vector<std::string>& _journal;
};

}  // namespace Tarvik::Client::Integration::Runtime::Analytics::Test
