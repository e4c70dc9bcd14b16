/*
 * Checks the troop and enemy colour lists, kept as JSON text in the preferences, and the colour
 * screen that sells them. The list tests call ToJson and FromJson directly. The screen tests tap
 * named buttons and answer advertisements in a ShopSession, then follow a choice through the
 * money, the stored id, the list states and the colour in use. Two layout tests also cover the
 * shop. Start(2) plays level 3, where the reminder is due, so tests that tap the wheel button
 * themselves call NoReminder before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/ui/UICanvas.h"
#include "platform/ui/UIText.h"
#include "shop/ShopFixture.h"
#include "shop/UIPanelStart.h"

namespace hc::test {
namespace {

TEST(ColorLists, TheStoredListsRoundTripThroughTheirJson) {
  std::vector<ColorItem> troops = ColorManager::AuthoredTroopColors(), enemies = ColorManager::AuthoredEnemyColors();
  // These states differ from the authored ones on purpose: t2 and e2 start as authored lists, so a
  // FromJson that read nothing would otherwise pass.
  troops[0].colorStatus = ColorStatus::Unlocked;
  troops[3].colorStatus = ColorStatus::Selected;
  enemies[5].colorStatus = ColorStatus::Unlocked;
  const std::string text = ColorManager::ToJson(troops, enemies);
  const nlohmann::json j = nlohmann::json::parse(text);
  ASSERT_TRUE(j["troopColorList"].is_array());
  // States are stored as numbers, and the Selected given to slot 3 is written as 2.
  EXPECT_EQ(j["troopColorList"][3]["colorStatus"], 2);
  EXPECT_EQ(j["troopColorList"][3]["id"], 3);
  EXPECT_TRUE(j["enemyColorList"][0]["materialColor"]["r"].is_number());
  std::vector<ColorItem> t2 = ColorManager::AuthoredTroopColors(), e2 = ColorManager::AuthoredEnemyColors();
  EXPECT_TRUE(ColorManager::FromJson(text, t2, e2));
  for (size_t i = 0; i < troops.size(); ++i) {
    EXPECT_EQ(t2[i].colorStatus, troops[i].colorStatus) << i;
    EXPECT_FLOAT_EQ(t2[i].materialColor.g, troops[i].materialColor.g) << i;
    EXPECT_EQ(e2[i].colorStatus, enemies[i].colorStatus) << i;
  }
}

TEST(ColorLists, UnreadableTextKeepsTheAuthoredPartsAndEveryReadableSlot) {
  const std::vector<ColorItem> authored = ColorManager::AuthoredTroopColors();
  nlohmann::json good = nlohmann::json::parse(
      ColorManager::ToJson(ColorManager::AuthoredTroopColors(), ColorManager::AuthoredEnemyColors()));
  // Slot 0 gives up its selected state so that slot 2 is the one troop colour in use. Otherwise
  // the cases below would hold a second irregularity besides the one they name.
  good["troopColorList"][0]["colorStatus"] = 1;
  good["troopColorList"][2]["colorStatus"] = 2;  // bought and in use: kept wherever possible
  struct Case {
    const char* what;
    std::function<std::string()> text;
    const char* logged;
    bool troopSlot2Kept;
  };
  const Case cases[] = {
      {"not JSON", [] { return std::string("{\"troopColorList\": [1, 2"); }, "not a JSON object", false},
      {"a list too short",
       [&] {
         nlohmann::json j = good;
         // Cutting from index 5 leaves five of the eight slots, the number in the logged text.
         // Slot 2 lies before the cut, so its state can still be read.
         j["troopColorList"].erase(j["troopColorList"].begin() + 5, j["troopColorList"].end());
         return j.dump();
       },
       "holds 5 colours, not 8", true},
      {"a list too long",
       [&] {
         nlohmann::json j = good;
         j["enemyColorList"].push_back(j["enemyColorList"][0]);
         return j.dump();
       },
       "holds 9 colours, not 8", true},
      {"a channel that is text",
       [&] {
         nlohmann::json j = good;
         j["troopColorList"][4]["materialColor"]["g"] = "green";
         return j.dump();
       },
       "troopColorList[4]'s colour has no number \"g\"", true},
      {"a state that names none",
       [&] {
         nlohmann::json j = good;
         j["enemyColorList"][1]["colorStatus"] = 7;
         return j.dump();
       },
       "enemyColorList[1] has the state 7", true},
      {"a list that is not one",
       [&] {
         nlohmann::json j = good;
         j["enemyColorList"] = "red";
         return j.dump();
       },
       "\"enemyColorList\" is missing or not a list", true},
  };
  for (const Case& c : cases) {
    // FromJson changes the lists it is given, so each case starts from fresh ones; states kept
    // from one text would otherwise show up in the next case.
    std::vector<ColorItem> troops = ColorManager::AuthoredTroopColors(), enemies = ColorManager::AuthoredEnemyColors();
    LogCapture log;
    EXPECT_FALSE(ColorManager::FromJson(c.text(), troops, enemies)) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    ASSERT_EQ(troops.size(), authored.size()) << c.what;
    ASSERT_EQ(enemies.size(), authored.size()) << c.what;
    // Text that does not parse has no slot to read, so slot 2 falls back to its authored Locked.
    // The other texts still hold a readable slot 2.
    EXPECT_EQ(troops[2].colorStatus, c.troopSlot2Kept ? ColorStatus::Selected : ColorStatus::Locked) << c.what;
    int selected = 0;
    // The comparison adds 0 or 1, so this counts the enemy colours in use. It must come to one
    // even where the enemy list was replaced by a word.
    for (const ColorItem& i : enemies) selected += i.colorStatus == ColorStatus::Selected;
    EXPECT_EQ(selected, 1) << c.what << ": one enemy colour is in use";
    // In the case whose green channel is a word, the authored green has to stand in for it.
    EXPECT_FLOAT_EQ(troops[4].materialColor.g, authored[4].materialColor.g) << c.what;
  }
}

TEST(ColorLists, TheManagerLoadsTheStoreAndStoresTheMendedText) {
  ShopSession s;
  // Blank text counts as nothing stored and is left as it is. The "[1,2,3]" further down is valid
  // JSON but not an object, so it is logged and overwritten.
  s.engine.prefs().SetString("colorListItemFile", "   ");
  s.Start(3);
  EXPECT_EQ(s.colors().troopColorList[0].colorStatus, ColorStatus::Selected) << "blank text: the authored lists";
  EXPECT_EQ(s.Stored("colorListItemFile"), "   ");
  s.engine.prefs().SetString("colorListItemFile", "[1,2,3]");
  LogCapture log;
  s.colors().LoadDataFromFile();
  EXPECT_TRUE(log.Contains("colorListItemFile"));
  // With exceptions switched off, a parse error gives a discarded value, so the check below fails
  // the test instead of a throw ending it.
  const nlohmann::json stored = nlohmann::json::parse(s.Stored("colorListItemFile"), nullptr, false);
  ASSERT_TRUE(stored.is_object()) << "the mended lists replace the unreadable text";
  EXPECT_EQ(stored["troopColorList"].size(), 8u);
}

// The reminder of level 3 was shown already.
void NoReminder(ShopSession& s) { s.engine.prefs().SetString("ColorReminderShownLevels", "3"); }

// The colour screen opens for the first time after the advertisements it asks for.
void OpenColorScreen(ShopSession& s) {
  // The level must have been reached before this is called. The remote text asks for one
  // advertisement, which is why a single watched one takes the count from 0/1 to the open wheel.
  s.Tap("ColorWheelButton");
  EXPECT_EQ(s.ui().CurrentScreen(), "colorOffer");
  EXPECT_EQ(s.wheel().rwText->text, "0/1");
  s.Tap("ColorOfferWatch");
  s.AnswerAd(1);
  EXPECT_EQ(s.ui().CurrentScreen(), "colorWheel");
}

// Colouring opens at level 3 after one advertisement. Prices go by slot: slot 0 is free, slot 1
// costs 40 and slot 2 costs 60, for troops and enemies alike.
const char* const kCheapColors =
    R"({"stickman_coloring_activation_lvl_V2": "3*40", "stickman_coloring_rw": 1, "stickman_coloring_prices": "0*40*60"})";

TEST(ColorWheel, BuyingATroopAndAnEnemyColourAppliesThemAndSelectingAgainIsFree) {
  ShopSession s(kCheapColors);
  s.engine.prefs().SetInt("GoldCounter", 200);
  NoReminder(s);
  s.Start(2);
  OpenColorScreen(s);
  EXPECT_EQ(s.sink->Count("color_unlocked"), 1);
  s.Tap("ColorTroop1");
  EXPECT_EQ(s.Money(), 160);
  EXPECT_EQ(s.engine.prefs().GetInt("SelectedColorIDForTroop", -1), 1);
  EXPECT_EQ(s.colors().troopColorList[1].colorStatus, ColorStatus::Selected);
  EXPECT_EQ(s.colors().troopColorList[0].colorStatus, ColorStatus::Unlocked) << "the old one demoted";
  const Color troop = s.colors().troopColorList[1].materialColor;
  EXPECT_FLOAT_EQ(Material::Get("Troop")->color().g, troop.g);
  // The enemy list has the same prices by slot, so slot 2 takes 60 from the 160 left and leaves
  // 100.
  s.Tap("ColorEnemy2");
  EXPECT_EQ(s.Money(), 100);
  const Color enemy = s.colors().enemyColorList[2].materialColor;
  EXPECT_FLOAT_EQ(EnemyLinks::Get().enemyColor().b, enemy.b) << "every enemy created takes it";
  s.Tap("ColorEnemy5");  // beyond the price list: 300
  EXPECT_EQ(s.Money(), 100);
  s.Tap("ColorTroop0");  // bought before: free
  EXPECT_EQ(s.Money(), 100);
  // Going back to troop colour 0 cost nothing and sent no purchase event, so the count still
  // stands at the one bought colour.
  EXPECT_EQ(s.sink->Count("color_troops_purchased"), 1);
  EXPECT_EQ(s.engine.prefs().GetInt("SelectedColorIDForTroop", -1), 0);
  s.Tap("ColorWheelClose");
  EXPECT_EQ(s.ui().CurrentScreen(), "main");
  EXPECT_TRUE(s.OnScreen("TouchPanel"));
}

TEST(ColorWheel, TheButtonWaitsForItsLevelAndASkippedAdvertisementChangesNothing) {
  {
    ShopSession s(kCheapColors);
    NoReminder(s);
    // One completed level means level 2 is played, one short of the wheel's level.
    s.Start(1);
    ASSERT_TRUE(UIPanelStart::Instance);
    EXPECT_EQ(UIPanelStart::Instance->wheelButtonText->text, "LEVEL 3");
    EXPECT_TRUE(Shown(UIPanelStart::Instance->lockedImage));
    s.Tap("ColorWheelButton");
    EXPECT_EQ(s.ui().CurrentScreen(), "main");
  }
  ShopSession at(kCheapColors);
  NoReminder(at);
  at.Start(2);
  at.Tap("ColorWheelButton");
  at.Tap("ColorOfferWatch");
  // An answer of 0 is a skipped advertisement and 1 a watched one. Skipping leaves the offer open
  // and the watch count at 0.
  at.AnswerAd(0);
  EXPECT_EQ(at.ui().CurrentScreen(), "colorOffer");
  EXPECT_EQ(at.engine.prefs().GetInt("ColorWheelAdWatchCount", 0), 0);
  at.engine.RunSeconds(2.5);  // the reject button comes after the remote delay
  at.Tap("ColorOfferReject");
  EXPECT_EQ(at.ui().CurrentScreen(), "main");
}

TEST(ColorWheel, TheReminderOpensTheOfferOnceAtItsLevelWhenAnAdvertisementIsReady) {
  ShopSession s(kCheapColors);
  // NoReminder is left out here, so the list of shown levels is empty and the reminder of level 3
  // is still due.
  s.engine.prefs().SetInt("ColorPanelReminderShownOnce", 1);
  s.Start(2);
  s.engine.RunSeconds(0.5);
  EXPECT_EQ(s.ui().CurrentScreen(), "main") << "the start screen settles first";
  s.engine.RunSeconds(UIColorWheelPanel::kReminderSettleSeconds);
  EXPECT_EQ(s.ui().CurrentScreen(), "colorOffer");
  EXPECT_EQ(s.Stored("ColorReminderShownLevels"), "3");
  s.engine.RunSeconds(2.5);
  s.Tap("ColorOfferReject");
  // Asked for directly, so that the stored "3" is what has to hold it back. The wait after it is
  // longer than the settle time, so a late opening would be seen.
  s.wheel().ShowColorFeatureReminder();  // the same level again: no second reminder
  s.engine.RunSeconds(UIColorWheelPanel::kReminderSettleSeconds + 0.5);
  EXPECT_EQ(s.ui().CurrentScreen(), "main");
}

// The walk starts at the object itself, so the root counts as lying under itself. Objects are
// matched by name, not by identity.
bool Under(const GameObject& go, const std::string& root) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (t->gameObject().name() == root) return true;
  return false;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: spans 0 to 10 and 10
// to 20 fail on 10 < 10.
bool Overlap(const UIRect& a, const UIRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The shop's and the colour screen's words never lie over the words still showing from the main
// interface (the level banner, the money), on a large screen and a small one.
TEST(ShopScreens, TheirTextsLeaveTheTopBarsTextsClear) {
  const struct {
    const char* screen;
    const char* root;
    std::function<void(ShopSession&)> open;
  } cases[] = {
      {"colorWheel", "ColorWheel", [](ShopSession& s) { OpenColorScreen(s); }},
      {"shop", "PanelShop", [](ShopSession& s) { s.Tap("ShopButton"); }},
  };
  for (const auto& c : cases) {
    ShopSession s(kCheapColors);
    NoReminder(s);
    s.Start(2);
    c.open(s);
    s.engine.RunSeconds(1.5);  // the tabs and cards settled
    ASSERT_EQ(s.ui().CurrentScreen(), c.screen);
    for (const Vec2 size : {Vec2(1280.f, 720.f), Vec2(640.f, 360.f)}) {
      std::vector<std::pair<const UIText*, UIRect>> own, others;
      for (const UILayoutItem& item : LayoutUI(s.engine.scene(), size)) {
        const auto* text = dynamic_cast<const UIText*>(item.element);
        // Elements without words are passed over, since the check is about text lying over text.
        if (!text || text->text.empty()) continue;
        (Under(text->gameObject(), c.root) ? own : others).emplace_back(text, item.rect);
      }
      // If the root's name matched nothing, the loops below would have nothing to compare and the
      // test would pass without checking a single pair.
      ASSERT_FALSE(own.empty()) << c.screen;
      for (const auto& [a, ra] : own)
        for (const auto& [b, rb] : others)
          EXPECT_FALSE(Overlap(ra, rb)) << c.screen << " at " << size.x << "x" << size.y << ": \"" << a->text
                                        << "\" lies over \"" << b->text << "\"";
    }
  }
}

// The run's world labels (gate numbers, the head-count) would read through the top bars over the
// shop and the colour screen: they stay hidden while either is open, and come back on closing it.
TEST(ShopScreens, HideTheWorldsLabelsWhileOpen) {
  const struct {
    const char* screen;
    std::function<void(ShopSession&)> open;
    const char* close;
  } cases[] = {
      {"colorWheel", [](ShopSession& s) { OpenColorScreen(s); }, "ColorWheelClose"},
      {"shop", [](ShopSession& s) { s.Tap("ShopButton"); }, "ShopBack"},
  };
  const Vec2 size(1280.f, 720.f);
  for (const auto& c : cases) {
    ShopSession s(kCheapColors);
    NoReminder(s);
    s.Start(2);
    // Checked before opening, so that the true below is known to come from the opened screen and
    // not from the start screen.
    EXPECT_FALSE(HidesWorldLabels(LayoutUI(s.engine.scene(), size))) << "start screen";
    c.open(s);
    s.engine.RunSeconds(1.5);
    ASSERT_EQ(s.ui().CurrentScreen(), c.screen);
    EXPECT_TRUE(HidesWorldLabels(LayoutUI(s.engine.scene(), size))) << c.screen;
    s.Tap(c.close);
    s.engine.RunSeconds(1.5);
    EXPECT_FALSE(HidesWorldLabels(LayoutUI(s.engine.scene(), size))) << c.screen << " closed";
  }
}

TEST(ColorWheel, ChosenColoursAreAppliedAgainAfterARestart) {
  // The process id keeps runs at the same time apart. The directory is cleared first because an
  // earlier run with the same id may have left preferences in it.
  const auto dir = std::filesystem::temp_directory_path() / ("hc_colors_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  EngineOptions options;
  // Both sessions use this directory, and that is how the choice gets from one to the other. The
  // first has to end with its block before the second loads.
  options.dataDir = dir.string();
  Color troop, enemy;
  {
    ShopSession s(kCheapColors, options);
    s.engine.prefs().SetInt("GoldCounter", 200);
    NoReminder(s);
    s.Start(2);
    OpenColorScreen(s);
    s.Tap("ColorTroop2");
    s.Tap("ColorEnemy1");
    troop = s.colors().troopColorList[2].materialColor;
    enemy = s.colors().enemyColorList[1].materialColor;
  }
  // The "Troop" material outlives the session. Painted white here, it can match the bought colour
  // again only if the second session applies it; otherwise the old paint would pass the check.
  Material::Get("Troop")->SetColor(Colors::kWhite);
  {
    ShopSession s(kCheapColors, options);
    s.Start(2);
    EXPECT_FLOAT_EQ(Material::Get("Troop")->color().r, troop.r);
    EXPECT_FLOAT_EQ(EnemyLinks::Get().enemyColor().g, enemy.g);
    EXPECT_EQ(s.colors().troopColorList[2].colorStatus, ColorStatus::Selected);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hc::test
