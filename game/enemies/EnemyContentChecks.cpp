// What `stickfall assets check` reports about enemy content that loads field by field but cannot
// work in play: monsters whose body parts and holder lists disagree, monsters that die too soon or
// never, and waves that can never end their level.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/BodyPartJunior.h"
#include "game/enemies/BossManager.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/Godzilla.h"
#include "game/enemies/Huggy.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/Spider.h"
#include "game/enemies/StickmanHolder.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSpawnManager.h"

namespace stickfall {
namespace {

using Roots = std::span<sf::SceneObject* const>;

// Where an object of the built tree is written in the file. An object that comes from an
// instance of another template is that template's business: it is checked in its own file, and
// reporting it again for every file that instances it would only repeat the line.
struct Place {
  // When `elsewhere` is true, path and node may be empty or stop at an ancestor, so callers test
  // that flag before they use either.
  std::string path;  // JSON path of the object's entry
  const sf::Json* node = nullptr;
  bool elsewhere = false;
};

// Returns the first entry of that name and its position in `index`, which is left alone when
// nothing matches. A missing list arrives as null, which is not an array, and gives nullptr. The
// pointer leads into `list`: Locate passes temporary copies, so it only tests the result for null
// and then fetches the entry from the file's own JSON by index.
const sf::Json* Child(const sf::Json& list, const std::string& name, size_t& index) {
  if (!list.is_array()) return nullptr;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].is_object() && list[i].value("name", sf::Json()) == name) {
      index = i;
      return &list[i];
    }
  }
  return nullptr;
}

// Climbs from the object to its topmost ancestor, turns that chain round, and follows the names
// down through the JSON. An object Chest under Body under the second entry of "objects" may come
// out as /objects/1/children/0/children/2. The search gives up with `elsewhere` as soon as a step
// has no entry of its own in this file.
Place Locate(const sf::SceneObject& object, Roots roots, const sf::Json& json) {
  std::vector<const sf::SceneObject*> chain;
  for (const sf::Transform* node = &object.transform(); node != nullptr; node = node->parent()) {
    chain.push_back(&node->gameObject());
  }
  std::reverse(chain.begin(), chain.end());
  Place place;
  if (std::find(roots.begin(), roots.end(), chain.front()) == roots.end()) {
    place.elsewhere = true;
    return place;
  }
  size_t index = 0;
  // A file with a single "root" needs no search by name; otherwise the top object is looked up in
  // "objects".
  if (json.contains("root")) {
    place.path = "/root";
    place.node = &json["root"];
  } else if (Child(json.value("objects", sf::Json()), chain.front()->name, index) != nullptr) {
    place.path = "/objects/" + std::to_string(index);
    place.node = &json["objects"][index];
  } else {
    place.elsewhere = true;
    return place;
  }
  for (size_t i = 1; i < chain.size(); ++i) {
    // Tested before each step down, because what lies below an instance entry comes from the other
    // template.
    if (place.node->contains("instance")) {
      place.elsewhere = true;
      return place;
    }
    const sf::Json* entry =
        Child(place.node->value("children", sf::Json()), chain[i]->name, index);
    if (entry == nullptr) {  // an instance named by its template
      place.elsewhere = true;
      return place;
    }
    place.path += "/children/" + std::to_string(index);
    place.node = &(*place.node)["children"][index];
  }
  // The loop tests ancestors only, so the object's own entry is tested here: one that is itself an
  // instance is left to its template's file as well.
  place.elsewhere = place.node->contains("instance");
  return place;
}

// The JSON path of a component's entry in its object's entry (the object's when not found).
std::string ComponentPath(const Place& place, const std::string& type) {
  // A missing "components" gives null here, the loop does not run, and the object's own path is
  // returned. With several components of the same type, the path is that of the first.
  const sf::Json components = place.node != nullptr ? place.node->value("components", sf::Json())
                                                    : sf::Json();
  for (size_t i = 0; components.is_array() && i < components.size(); ++i) {
    if (components[i].is_object() && components[i].value("type", sf::Json()) == type) {
      return place.path + "/components/" + std::to_string(i);
    }
  }
  return place.path;
}

void Warn(sf::ContentReader& reader, const std::string& path, const std::string& message) {
  // Kept in a local so that the result of AtPath lives until Fail has run.
  auto at = reader.AtPath(path);
  reader.Fail(message);
}

std::string Quoted(const sf::SceneObject& object) { return "\"" + object.name + "\""; }

// Path of `object` inside `top` ("Body/Chest/Holder 3"), as content refers to it.
std::string PathUnder(const sf::SceneObject& object, const sf::SceneObject& top) {
  // Built from the object upwards, putting each parent's name in front and stopping before `top`,
  // whose own name is left out.
  std::string path = object.name;
  for (const sf::Transform* node = object.transform().parent();
       node != nullptr && &node->gameObject() != &top; node = node->parent()) {
    path = node->gameObject().name + "/" + path;
  }
  return "\"" + path + "\"";
}

// The holders a body part owns: those of its own subtree, then its additionalList.
template <class Holder, class Part>
std::vector<const Holder*> PartHolders(const Part& part) {
  // Both sources are joined without removing repeats, because WarnTwice finds its duplicates in
  // this very list. Switched-off holders are included, and empty references in additionalList are
  // dropped.
  std::vector<Holder*> own;
  part.gameObject().GetComponentsInChildren(own, true);
  std::vector<const Holder*> all(own.begin(), own.end());
  for (const sf::Ref<Holder>& extra : part.additionalList) {
    if (const Holder* holder = extra.Get()) all.push_back(holder);
  }
  return all;
}

template <class Holder>
void WarnTwice(const std::vector<const Holder*>& holders, const sf::SceneObject& part,
               const sf::SceneObject& top, sf::ContentReader& reader, const std::string& path) {
  // Gives one warning for each repeated holder, however often it appears. For the list A, B, A the
  // first A counts 2 and is reported, B counts 1, and the last A is skipped because an equal entry
  // stands before it.
  for (size_t i = 0; i < holders.size(); ++i) {
    if (std::find(holders.begin(), holders.begin() + static_cast<long>(i), holders[i]) !=
        holders.begin() + static_cast<long>(i)) {
      continue;  // reported at its first repeat
    }
    if (std::count(holders.begin(), holders.end(), holders[i]) > 1) {
      Warn(reader, path,
           "body part " + PathUnder(part, top) + " lists holder " +
               PathUnder(holders[i]->gameObject(), top) +
               " twice (its subtree and additionalList, or additionalList twice): each holder "
               "belongs to a part once");
    }
  }
}

// A junior or big boss: its parts' holders must be the boss's holders, or no runner ever fills
// them and the part counts stickmen that never come.
template <class Boss>
void CheckBoss(const Boss& boss, const std::string& type, Roots roots, const sf::Json& json,
               sf::ContentReader& reader, int& partCount) {
  const sf::SceneObject& top = boss.gameObject();
  const Place place = Locate(top, roots, json);
  // Leaves partCount as the caller set it. Both callers make the same Locate test and return
  // before they would use the count.
  if (place.elsewhere) return;
  const std::string path = ComponentPath(place, type);
  std::vector<BodyPartJunior*> parts;
  top.GetComponentsInChildren(parts, true);
  partCount = static_cast<int>(parts.size());
  for (const BodyPartJunior* part : parts) {
    const std::vector<const JuniorStickmanHolder*> holders =
        PartHolders<JuniorStickmanHolder>(*part);
    WarnTwice(holders, part->gameObject(), top, reader, path);
    for (size_t i = 0; i < holders.size(); ++i) {
      const JuniorStickmanHolder* holder = holders[i];
      // A holder the part lists twice has already been reported by WarnTwice; skipping the repeat
      // keeps the warning below to one for each part and holder.
      if (std::find(holders.begin(), holders.begin() + static_cast<long>(i), holder) !=
          holders.begin() + static_cast<long>(i)) {
        continue;
      }
      // Compared by identity, not by name, so a different holder with the same name does not count
      // as listed, and an empty entry matches nothing.
      const bool listed = std::any_of(
          boss.stickmanHolders.begin(), boss.stickmanHolders.end(),
          [holder](const sf::Ref<JuniorStickmanHolder>& entry) { return entry.Get() == holder; });
      if (!listed) {
        Warn(reader, path,
             "holder " + PathUnder(holder->gameObject(), top) + " of body part " +
                 PathUnder(part->gameObject(), top) +
                 " is missing from stickmanHolders: no runner ever fills it, and the part waits "
                 "for its stickman");
      }
    }
  }
}

// The shared checks run first, then the one that applies to junior bosses alone. The part count is
// asked for only because CheckBoss demands it, and is not used.
void CheckJuniorBoss(const JuniorBoss& boss, Roots roots, const sf::Json& json,
                     sf::ContentReader& reader) {
  int parts = 0;
  CheckBoss(boss, "JuniorBoss", roots, json, reader, parts);
  const Place place = Locate(boss.gameObject(), roots, json);
  if (place.elsewhere) return;
  const size_t holders = boss.stickmanHolders.size();
  // With 11 holders, 11 - 10 = 1 death is enough; 12 is the smallest number that survives the
  // first one.
  if (holders <= 11) {
    Warn(reader, ComponentPath(place, "JuniorBoss"),
         "a junior boss of " + std::to_string(holders) +
             " holders dies at its first stickman's death (it dies once holders - 10 have died): "
             "give it 12 or more");
  }
}

void CheckBigBoss(const BigBoss& boss, Roots roots, const sf::Json& json,
                  sf::ContentReader& reader) {
  int parts = 0;
  CheckBoss(boss, "BigBoss", roots, json, reader, parts);
  const Place place = Locate(boss.gameObject(), roots, json);
  if (place.elsewhere) return;
  // `parts` comes from a search that includes switched-off objects, so a hidden body part counts
  // towards the three.
  if (parts < 3) {
    Warn(reader, ComponentPath(place, "BigBoss"),
         "a big boss dies only when its third body part is severed, and this one has " +
             std::to_string(parts) + ": it can never die");
  }
}

// The monster arrives as its base class, so its kind is found by casting, and whatever is neither
// Spider nor Huggy is treated as Godzilla. A new kind needs its own case here: the type name has
// to match the one in the file for ComponentPath to find the component, and the number of parts
// needed follows from the kind too.
void CheckLargeMonster(const BossManager& monster, Roots roots, const sf::Json& json,
                       sf::ContentReader& reader) {
  const sf::SceneObject& top = monster.gameObject();
  const Place place = Locate(top, roots, json);
  if (place.elsewhere) return;
  const bool spider = dynamic_cast<const Spider*>(&monster) != nullptr;
  const std::string type = spider ? "Spider"
                           : dynamic_cast<const Huggy*>(&monster) != nullptr ? "Huggy"
                                                                             : "Godzilla";
  const std::string path = ComponentPath(place, type);
  std::vector<BodyPart*> parts;
  top.GetComponentsInChildren(parts, true);
  // Must agree with the count at which each kind dies in play; if a kind's count changes there,
  // this number and the wording below have to follow.
  const size_t needed = spider ? 3 : 4;
  if (parts.size() < needed) {
    Warn(reader, path,
         "a " + std::string(spider ? "spider" : type == "Huggy" ? "huggy" : "godzilla") +
             " dies when its " + (spider ? "third" : "fourth") +
             " body part is severed, and this one has " + std::to_string(parts.size()) +
             ": it can never die");
  }
  for (const BodyPart* part : parts) {
    const std::vector<const StickmanHolder*> holders = PartHolders<StickmanHolder>(*part);
    WarnTwice(holders, part->gameObject(), top, reader, path);
    for (const StickmanHolder* holder : holders) {
      // Only additionalList can lead to such a holder, since the others come from the part's own
      // subtree. It is named without a path because it has none under the monster.
      if (!holder->transform().IsChildOf(top.transform())) {
        Warn(reader, path,
             "body part " + PathUnder(part->gameObject(), top) + " lists holder " +
                 Quoted(holder->gameObject()) +
                 ", which is not on the monster: its stickman never dies with the monster");
      }
    }
  }
}

// True when the file's path ends in the first level's path. The character before the match must be
// a slash, so if that path were a/1.json, data/a/1.json would match and data/ba/1.json would not.
// The size test comes first, as the subtraction would wrap round for a shorter name.
bool IsFirstLevel(const sf::ContentReader& reader) {
  const std::string first = LevelSpawnManager::LevelPath(1) + ".json";
  const std::string& file = reader.file();
  return file.size() >= first.size() &&
         file.compare(file.size() - first.size(), first.size(), first) == 0 &&
         (file.size() == first.size() || file[file.size() - first.size() - 1] == '/');
}

// Looks at the template's root object only, so a boss component on a child does not count. No
// template, or one without a root, counts as not having it.
template <class Boss>
bool TemplateHas(const sf::ObjectTemplate* pref) {
  return pref != nullptr && pref->root() != nullptr && pref->root()->GetComponent<Boss>() != nullptr;
}

// Whether some event binding of the file calls `method`.
bool Binds(const sf::Json& json, const std::string& method) {
  // Searches the whole file at every depth for an object whose "method" equals the name, and stops
  // at the first hit. It does not look at what kind of event holds the binding, so one anywhere in
  // the file is enough.
  if (json.is_object()) {
    if (json.value("method", sf::Json()) == method) return true;
    for (const auto& [key, value] : json.items()) {
      if (Binds(value, method)) return true;
    }
  } else if (json.is_array()) {
    for (const sf::Json& value : json) {
      if (Binds(value, method)) return true;
    }
  }
  return false;
}

// The checks split on bigBossType: a level with a large monster is tested for that monster and for
// leftover boss counts, other levels for a mix of bosses that can start. The template and colour
// checks after the split apply to both.
void CheckWave(const EnemyController& wave, Roots roots, const sf::Json& json,
               sf::ContentReader& reader) {
  const Place place = Locate(wave.gameObject(), roots, json);
  if (place.elsewhere) return;
  const std::string path = ComponentPath(place, "EnemyController");
  // Nothing in the code builds the wave: content does, from the level's start.
  if (!Binds(json, "EnemyController.BossActiveSetting")) {
    Warn(reader, path,
         "nothing in this file calls EnemyController.BossActiveSetting (for instance an "
         "ActionsScript's onPlay), so the wave is never built and the level never ends");
  }
  using Monster = EnemyController::Monster;
  const bool large = wave.bigBossType != Monster::empty;
  if (large) {
    // The enum's value is used directly as the index into bossList, so the order of the two must
    // agree. The range test comes before the access, and an index past the end is reported like an
    // empty entry.
    const size_t n = static_cast<size_t>(wave.bigBossType);
    const sf::SceneObject* object = n < wave.bossList.size() ? wave.bossList[n].Get() : nullptr;
    if (object == nullptr || object->GetComponent<BossManager>() == nullptr) {
      Warn(reader, path,
           "bigBossType names bossList[" + std::to_string(n) +
               "], which is not a large monster: the level has nothing to fight");
    }
    if (wave.smallBossCount > 0 || wave.bigBossCount > 0) {
      Warn(reader, path,
           "a level with a large monster has smallBossCount " +
               std::to_string(wave.smallBossCount) + " and bigBossCount " +
               std::to_string(wave.bigBossCount) +
               ": those bosses never start (set both to 0)");
    }
  } else {
    // The empty wave is tested first, so the branch after it speaks only of waves that do have big
    // bosses. The first-level test below is separate, so an empty first level gets both messages.
    if (wave.smallBossCount == 0 && wave.bigBossCount == 0) {
      Warn(reader, path, "the wave has no monsters: the level can never be won");
    } else if (wave.smallBossCount == 0 && !wave.spawnBigBossFirst) {
      Warn(reader, path,
           "a wave of big bosses only starts none of them without spawnBigBossFirst (the game "
           "starts the first anyway): set spawnBigBossFirst");
    }
    if (IsFirstLevel(reader) && wave.smallBossCount == 0) {
      Warn(reader, path,
           "the first level starts only its first junior boss, and this one has none (the game "
           "starts a big boss instead): give it a junior boss");
    }
  }
  // The template matters only when at least one boss is to be made from it, so a count of 0 lets
  // the field stay empty.
  if (wave.smallBossCount > 0 && !TemplateHas<JuniorBoss>(wave.smallBossPref)) {
    Warn(reader, path, "smallBossPref must be a template with a JuniorBoss on its root");
  }
  if (wave.bigBossCount > 0 && !TemplateHas<BigBoss>(wave.bigBossPref)) {
    Warn(reader, path, "bigBossPref must be a template with a BigBoss on its root");
  }
  if (wave.firstOneHaveColor && wave.firstOnesColorIndex.empty()) {
    Warn(reader, path, "firstOneHaveColor is set but firstOnesColorIndex is empty");
  }
  // Runs whether or not firstOneHaveColor is set, so a bad index is reported even while the list
  // is switched off. One warning is given for each bad entry: 0, 6, -1 gives two.
  for (int color : wave.firstOnesColorIndex) {
    if (color < 0 || color > 5) {
      Warn(reader, path,
           "firstOnesColorIndex holds " + std::to_string(color) +
               ": monster colours are 0 to 5 (GameManager.monsterMaterials)");
    }
  }
}

// The wave colours junior bosses 0 to 5 from the game manager's list.
void CheckMonsterMaterials(const GameManager& manager, Roots roots, const sf::Json& json,
                           sf::ContentReader& reader) {
  const Place place = Locate(manager.gameObject(), roots, json);
  if (place.elsewhere) return;
  const size_t count = manager.monsterMaterials.size();
  // Colours are used as positions in the list: with five materials, colour 5 would have no entry.
  // More than six are accepted.
  if (count < 6) {
    Warn(reader, ComponentPath(place, "GameManager"),
         "monsterMaterials holds " + std::to_string(count) +
             " materials: the wave colours junior bosses 0 to 5, so it needs six (0 is red)");
  }
}

// Gathers each kind of component under every root, switched-off objects included, and hands each
// one to its check. The checks receive the full list of roots, not just the current one, because
// Locate uses it to tell whether an object belongs to this file.
void CheckEnemyContent(Roots roots, const sf::Json& json, sf::ContentReader& reader) {
  for (sf::SceneObject* root : roots) {
    std::vector<GameManager*> managers;
    root->GetComponentsInChildren(managers, true);
    for (const GameManager* manager : managers) CheckMonsterMaterials(*manager, roots, json, reader);
    std::vector<JuniorBoss*> juniors;
    root->GetComponentsInChildren(juniors, true);
    for (const JuniorBoss* boss : juniors) CheckJuniorBoss(*boss, roots, json, reader);
    std::vector<BigBoss*> bigs;
    root->GetComponentsInChildren(bigs, true);
    for (const BigBoss* boss : bigs) CheckBigBoss(*boss, roots, json, reader);
    // Asking for the base class finds every kind of large monster in one search; CheckLargeMonster
    // tells them apart.
    std::vector<BossManager*> monsters;
    root->GetComponentsInChildren(monsters, true);
    for (const BossManager* monster : monsters) CheckLargeMonster(*monster, roots, json, reader);
    std::vector<EnemyController*> waves;
    root->GetComponentsInChildren(waves, true);
    for (const EnemyController* wave : waves) CheckWave(*wave, roots, json, reader);
  }
}

}  // namespace

// The only function of this file visible outside it, as the checks are in the unnamed namespace.
// They take no part in asset checking until this has been called.
void RegisterEnemyContentChecks() { sf::AssetChecker::AddObjectCheck(&CheckEnemyContent); }

}  // namespace stickfall
