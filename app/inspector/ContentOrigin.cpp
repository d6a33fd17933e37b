/*
 * Finds the JSON node behind a live object by walking down from its topmost ancestor, one
 * hierarchy level at a time. The place found for a parent says which node list to search for its
 * child, and crossing an instance moves the search into the template's file. Parsed files stay
 * cached in the ContentOrigin, so repeated lookups share the same trees, including changes a
 * caller makes through File.
 */
#include "app/inspector/ContentOrigin.h"

#include <vector>

#include "engine/assets/ContentFiles.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/SceneList.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/assets/ContentTypes.h"

namespace stickfall {
namespace {

// How many earlier siblings share the object's name: siblings of one name are told apart by
// their order, as the loader and the reload match them.
int RankAmong(const sf::SceneObject& object, const std::vector<sf::SceneObject*>& siblings) {
  // With siblings Tree, Rock, Tree, the second Tree has rank 1.
  int rank = 0;
  for (const sf::SceneObject* sibling : siblings) {
    if (sibling == &object) return rank;
    if (sibling->name == object.name) ++rank;
  }
  return rank;
}

// The object itself is in the list, which RankAmong needs in order to know where to stop counting.
std::vector<sf::SceneObject*> SiblingsOf(const sf::SceneObject& object) {
  std::vector<sf::SceneObject*> siblings;
  if (const sf::Transform* parent = object.transform().parent()) {
    for (sf::Transform* child : parent->children()) siblings.push_back(&child->gameObject());
  } else {
    siblings = object.scene().GetRootObjects();
  }
  return siblings;
}

}  // namespace

// A failed read is cached as well and not retried. Map entries do not move when others are added,
// so returned pointers stay valid while further files are loaded.
sf::Json* ContentOrigin::File(const std::string& resource) {
  auto found = _files.find(resource);
  if (found == _files.end()) {
    found = _files.emplace(resource, sf::ContentFiles::Read(resource, false)).first;
  }
  return found->second ? &*found->second : nullptr;
}

std::string ContentOrigin::ScenePath(const sf::Scene& scene) {
  if (scene.buildIndex() < 0) return {};
  // An unreadable scene list is stored as an empty Json, so it is not read again for each lookup.
  if (!_sceneList) _sceneList = sf::ContentFiles::Read("Scenes", false).value_or(sf::Json());
  std::vector<std::string> errors;
  sf::ContentReader reader("Scenes", errors);
  for (const sf::SceneList::Entry& entry : sf::SceneList::ReadList(*_sceneList, reader)) {
    if (entry.index == scene.buildIndex()) return entry.scene;
  }
  return {};
}

// Looks one template deep: if the template's root has no name of its own, the result is empty.
std::string ContentOrigin::NodeName(const sf::Json& node) {
  if (!node.is_object()) return {};
  if (node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
  if (!node.contains("instance") || !node["instance"].is_string()) return {};
  const sf::Json* file = File(node["instance"].get<std::string>());
  if (file == nullptr || !file->contains("root") || !(*file)["root"].is_object()) return {};
  return (*file)["root"].value("name", "");
}

std::optional<ContentPlace> ContentOrigin::Find(const sf::SceneObject& object, std::string& why) {
  std::vector<const sf::SceneObject*> chain;
  for (const sf::Transform* node = &object.transform(); node != nullptr; node = node->parent()) {
    // Inserting at the front puts the topmost ancestor first and the object itself last.
    chain.insert(chain.begin(), &node->gameObject());
  }
  std::optional<ContentPlace> place;  // of the object walked to so far
  for (const sf::SceneObject* step : chain) {
    std::optional<ContentPlace> next;
    // The node list the object should be in: its parent's children, or its scene's roots.
    std::string listResource;
    std::string listPointer;
    if (step == chain.front()) {
      listResource = ScenePath(step->scene());
      listPointer = "/objects";
    } else if (place) {
      // For a parent that is an instance, place is already the template's "/root", so its children
      // are looked up in the template's file.
      listResource = place->resource;
      listPointer = place->node + "/children";
    }
    const sf::Json* file = listResource.empty() ? nullptr : File(listResource);
    const sf::Json::json_pointer pointer(listPointer);
    if (file != nullptr && file->contains(pointer) && (*file)[pointer].is_array()) {
      const sf::Json& nodes = (*file)[pointer];
      int rank = RankAmong(*step, SiblingsOf(*step));
      for (size_t i = 0; i < nodes.size(); ++i) {
        // The rank drops only on a node whose name matches. With rank 1 and nodes Tree, Rock,
        // Tree, the first Tree lowers it to 0, Rock is passed over, and index 2 is taken.
        if (NodeName(nodes[i]) != step->name || rank-- != 0) continue;
        ContentPlace made;
        made.placementResource = listResource;
        made.placementNode = listPointer + "/" + std::to_string(i);
        if (nodes[i].contains("instance")) {
          made.resource = nodes[i]["instance"].get<std::string>();
          made.node = "/root";
        } else {
          made.resource = listResource;
          made.node = made.placementNode;
        }
        next = made;
        break;
      }
    }
    if (!next) {
      // Not in its parent's file: a copy the game made of a template.
      if (const sf::ObjectTemplate* source = sf::ObjectTemplate::CopiedFrom(*step)) {
        const std::string path = sf::ContentTypes::PathOf(source);
        // The placement stays empty, while "/root" lets the copy's children be found in the
        // template's file on the next step.
        if (!path.empty()) next = ContentPlace{path, "/root", {}, {}};
      }
    }
    // A miss clears the place too, so descendants cannot be matched against an outdated parent; a
    // deeper template copy can still start the trail again.
    place = next;
  }
  if (!place) {
    why = "\"" + object.HierarchyPath() +
          "\" is not in a content file: the game made it, or it is not a copy of a watched "
          "template (start with --inspector or --watch-content)";
  }
  return place;
}

}  // namespace stickfall
