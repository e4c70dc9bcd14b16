/*
 * Turns remote settings into usable tuning values and answers price questions from them. Awake
 * calls Read when the engine exists; Read fills the fields in turn, repairs some of them on the
 * way and ends by raising the notification. Price keeps to the stored price texts, parses the
 * wanted entry on each call and still gives a usable number when no list has been read.
 */
#include "idle/IdleRemotes.h"

#include <algorithm>

#include "core/TextParse.h"
#include "idle/IdleBuildingType.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RemoteSettings.h"

namespace hc {
namespace {

// A "*"-separated list of whole numbers; bad entries are logged and skipped, and a list left empty
// keeps `fallback`.
std::vector<int> IntList(const std::string& key, const std::string& text, const std::vector<int>& fallback) {
  // Skipping closes the gap: "3*x*9" gives {3, 9}, so the entries after a bad one move down one
  // place.
  std::vector<int> out;
  for (const std::string& part : TextParse::Split(text, '*')) {
    if (auto v = TextParse::Int(part)) {
      out.push_back(*v);
    } else {
      Log::Warning("Remote setting \"" + key + "\": entry \"" + part + "\" is not a whole number; skipped");
    }
  }
  if (out.empty()) {
    Log::Warning("Remote setting \"" + key + "\" has no usable entry; the defaults stand");
    return fallback;
  }
  return out;
}

}  // namespace

const char* IdleRemotes::DefaultPrices() {
  return "50*150*250*450*550*650*750*850,55*150*250*450*550*650*750*850,60*150*250*450*550*650*750*850,"
         "65*150*250*450*550*650*750*850,70*150*250*450*550*650*750*850,75*150*250*450*550*650*750*850,"
         "80*150*250*450*550*650*750*850,85*150*250*450*550*650*750*850";
}

void IdleRemotes::Awake() {
  if (Engine::Exists()) Read(Engine::Get().remoteSettings());
}

void IdleRemotes::Read(const RemoteSettings& s) {
  using namespace IdleRemoteKeys;
  upgradePerPhaseFromRemote = s.Has(kUpgradePerPhase);
  levelPerPhaseFromRemote = s.Has(kLevelPerPhase);
  neededUpgradePerPhase = IntList(kUpgradePerPhase, s.Get(kUpgradePerPhase, "3*6*9*12"), {3, 6, 9, 12});
  neededLevelPerPhase = IntList(kLevelPerPhase, s.Get(kLevelPerPhase, "5*10*15*20"), {5, 10, 15, 20});
  buildingUpgradePrices = TextParse::Split(s.Get(kUpgradePrices, DefaultPrices()), ',');
  stackLimit = s.GetInt(kStackLimit, 30);
  if (stackLimit < 1) {
    Log::Warning("Remote setting \"" + std::string(kStackLimit) + "\" is " + std::to_string(stackLimit) +
                 "; the avatar carries 1");
    stackLimit = 1;
  }
  playerSpeed = s.GetFloat(kPlayerSpeed, 35.f);
  currencyDropSpeed = std::max(0.f, s.GetFloat(kDropSpeed, 0.15f));
  currencyCollectPace = std::max(0.f, s.GetFloat(kCollectPace, 0.2f));
  currencyGenerateSpeed = s.GetFloat(kGenerateSpeed, 3.f);
  currencyConversionRatio = s.GetFloat(kConversionRatio, 1.f);
  cameraOrthoSize = s.GetFloat(kZoom, 60.f);
  isInfiniteUpgradeActive = s.GetBool(kInfiniteUpgrades, false);
  // Raised last, so listeners see the whole set, with the stack limit already at least 1 and the
  // drop and collect paces not below 0.
  OnIdleRemotesInitilized.Raise(*this);
}

int IdleRemotes::Price(int type, int level) const {
  static const std::vector<std::string> defaults = TextParse::Split(DefaultPrices(), ',');
  const auto& lists = buildingUpgradePrices.empty() ? defaults : buildingUpgradePrices;
  // A kind out of range takes the nearest valid one, and a kind past the end of a short remote
  // text shares its last list: with two lists, kind 5 reads the second.
  const size_t t = static_cast<size_t>(std::clamp(type, 0, kIdleBuildingTypeCount - 1));
  const std::string& list = t < lists.size() ? lists[t] : lists.back();
  const std::string_view entry = TextParse::Entry(list, '*', static_cast<size_t>(std::max(level, 0)));
  // A price must be above 0; a malformed, zero or negative entry is logged and costs 50.
  if (auto v = TextParse::Int(entry); v && *v > 0) return *v;
  Log::Warning("Remote setting \"" + std::string(IdleRemoteKeys::kUpgradePrices) + "\": price \"" + std::string(entry) +
               "\" of building " + std::to_string(type) + " is not a positive number; 50");
  return 50;
}

}  // namespace hc
