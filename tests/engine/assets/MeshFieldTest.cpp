/*
 * Checks how a mesh described in content by a shape and its measures becomes a Mesh shared through
 * MeshLibrary. The tests write JSON templates into the fixture's folder, load them or run
 * AssetChecker over them, and then look at the components' sharedMesh, the log and the size of the
 * library. Loading and checking must agree: what one refuses, the other refuses with the same
 * words. The library outlives a single test, so its size is compared with a count taken earlier in
 * the same test and not with a fixed number.
 */
#include "tests/engine/assets/ContentFixture.h"

#include "engine/assets/AssetChecker.h"
#include "engine/assets/ContentLayout.h"
#include "engine/assets/EngineComponentFields.h"
#include "engine/render/MeshLibrary.h"

namespace sf::test {
namespace {

class MeshField : public ContentTest {
 protected:
  // The templates name their components by type, such as "MeshFilter", so the types must be
  // registered before the first template loads.
  MeshField() { RegisterEngineComponents(); }
  // Layer names are static state, so they are reset here to keep one test's names out of the next.
  ~MeshField() override { LayerNames::Reset(); }

  // Nothing is checked on the way: the child must exist and carry a MeshFilter, or a null pointer
  // is dereferenced. A test that expects a missing component can't use this.
  const MeshFilter& FilterOf(SceneObject& root, const std::string& child) {
    return *root.transform().Find(child)->gameObject().GetComponent<MeshFilter>();
  }
};

TEST_F(MeshField, EqualDescriptionsShareOneMeshAcrossObjectsAndCopies) {
  // The second post names its measures in another order and spells out a default: still equal.
  Write("Templates/Posts.json", R"({"kind": "template", "root": {"name": "Posts", "children": [
      {"name": "A", "components": [{"type": "MeshFilter", "fields": {"mesh":
          {"shape": "capsule", "radius": 0.2, "height": 1.8, "segments": 16}}}, {"type": "MeshRenderer"}]},
      {"name": "B", "components": [{"type": "MeshFilter", "fields": {"mesh":
          {"height": 1.8, "shape": "capsule", "segments": 16, "radius": 0.2, "rings": 6}}}]},
      {"name": "Crate", "components": [{"type": "MeshFilter", "fields": {"mesh":
          {"shape": "box", "size": [1, 2, 1]}}}]}]}})");
  // Has to stand before the load, since the messages to be caught are logged while the template is
  // read.
  LogCapture log;
  ObjectTemplate* posts = LoadTemplate("Templates/Posts");
  ASSERT_NE(posts, nullptr);
  // The streamed text is evaluated only when the expectation fails, which means that there is a
  // line, so front() isn't called on an empty log.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  // Taken after the load, so it already counts the capsule and the box of the template itself. Any
  // growth from here on would come from the copies.
  const size_t built = MeshLibrary::size();

  std::vector<SceneObject*> copies;
  for (int i = 0; i < 300; ++i) copies.push_back(posts->Instantiate());
  EXPECT_EQ(MeshLibrary::size(), built);  // copies build nothing
  const Mesh* capsule = FilterOf(*copies[0], "A").sharedMesh;
  ASSERT_NE(capsule, nullptr);
  for (SceneObject* copy : copies) {
    EXPECT_EQ(FilterOf(*copy, "A").sharedMesh, capsule);
    EXPECT_EQ(FilterOf(*copy, "B").sharedMesh, capsule);
  }
  // Asking the library with the filter's own shape must give the same address, which shows that
  // meshes are found by the value of their description and not by the file or object that asked.
  EXPECT_EQ(capsule, &MeshLibrary::Get(FilterOf(*copies[0], "A").shape()));

  // The measures reach the mesh and its bounds, which the renderer and any fitting component read.
  EXPECT_NEAR(capsule->bounds().size().y, 1.8f, 1e-5f);
  // The width is twice the radius, 2 * 0.2 = 0.4, while the height of 1.8 is that of the whole
  // capsule with its caps.
  EXPECT_NEAR(capsule->bounds().size().x, 0.4f, 1e-5f);
  const MeshFilter& crate = FilterOf(*copies[0], "Crate");
  EXPECT_EQ(crate.bounds().size(), glm::vec3(1, 2, 1));
  const auto* drawn = copies[0]->transform().Find("A")->gameObject().GetComponent<MeshRenderer>();
  EXPECT_EQ(drawn->mesh(), capsule);
  EXPECT_EQ(drawn->localBounds(), capsule->bounds());

  // Written back with the measures that differ from the shape's defaults, in the layout, and
  // read back to the same mesh.
  ContentWriter writer;
  // B is the post with shuffled keys and "rings": 6. The written text puts the shape first and
  // leaves the rings out because 6 is the default, so it would read the same for A.
  const Json written = RecordOf<MeshFilter>().Write(&FilterOf(*copies[0], "B"), writer);
  EXPECT_EQ(ContentLayout::Write(written),
            "{\n  \"mesh\": {\"shape\": \"capsule\", \"radius\": 0.2, \"height\": 1.8, \"segments\": 16}\n}\n");
  // The sizes were whole numbers in the file but come back as 1.0 and 2.0, because they are held
  // as floats.
  EXPECT_EQ(ContentLayout::Write(RecordOf<MeshFilter>().Write(&crate, writer)),
            "{\n  \"mesh\": {\"shape\": \"box\", \"size\": [1.0, 2.0, 1.0]}\n}\n");
  // This filter belongs to no object and has had no load around it, so its mesh can come only from
  // the Read call below.
  MeshFilter reread;
  std::vector<std::string> errors;
  ContentReader reader("written", errors);
  RecordOf<MeshFilter>().Read(written, &reread, reader);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(reread.sharedMesh, capsule);
}

TEST_F(MeshField, EveryShapeBuildsWithTheMeasuresItWasGiven) {
  // The size is that of the mesh's bounds, not the measures as written. A cylinder of radius 1 and
  // height 0.5 gives {2, 0.5, 2}, and a plane lies in x and z, so its size [20, 150] gives {20, 0,
  // 150}.
  const struct {
    const char* mesh;
    glm::vec3 size;
  } cases[] = {
      {R"({"shape": "box", "size": [1, 2, 3]})", {1, 2, 3}},
      {R"({"shape": "box"})", {1, 1, 1}},
      {R"({"shape": "sphere", "radius": 0.25, "segments": 8, "rings": 4})", {0.5f, 0.5f, 0.5f}},
      {R"({"shape": "capsule", "radius": 0.5, "height": 3})", {1, 3, 1}},
      {R"({"shape": "cylinder", "radius": 1, "height": 0.5, "segments": 64})", {2, 0.5f, 2}},
      {R"({"shape": "cone", "radius": 0.5, "height": 2, "segments": 3})", {0, 2, 0}},
      {R"({"shape": "plane", "size": [20, 150]})", {20, 0, 150}},
      {R"({"shape": "stickman", "height": 0.9})", {0, 0.9f, 0}},
      {R"({"shape": "jointedStickman", "height": 0.9})", {0, 0.9f, 0}},
  };
  int made = 0;
  for (const auto& entry : cases) {
    // The nine cases get the paths "One 0" to "One 8", so no load can be answered with a template
    // that an earlier case left loaded.
    const std::string path = "Templates/One " + std::to_string(made++);
    Write(path + ".json", std::string(R"({"kind": "template", "root": {"name": "One",
        "components": [{"type": "MeshFilter", "fields": {"mesh": )") + entry.mesh + "}}]}}");
    LogCapture log;
    ObjectTemplate* one = LoadTemplate(path);
    ASSERT_NE(one, nullptr) << entry.mesh;
    EXPECT_TRUE(log.Lines().empty()) << entry.mesh;
    const Mesh* mesh = one->root()->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_NE(mesh, nullptr) << entry.mesh;
    EXPECT_GT(mesh->triangleCount(), 0u) << entry.mesh;
    // 0: a width that depends on the shape's facets or limbs; only the height is exact.
    for (int axis = 0; axis < 3; ++axis) {
      if (entry.size[axis] == 0) continue;
      EXPECT_NEAR(mesh->bounds().size()[axis], entry.size[axis], 1e-4f) << entry.mesh << " axis " << axis;
    }
  }
}

// The position of an entry in the list is also the index of its child in the template and the
// number in the expected path, so a new entry belongs at the end or the numbers after it must
// move.
TEST_F(MeshField, BadDescriptionsAreRefusedWithTheirPathAndLeaveNoMesh) {
  const char* bad[] = {
      R"({"shape": "torus"})",
      R"({"shape": "box", "size": [1, -2, 1]})",
      R"({"shape": "box", "size": [1, 1]})",
      R"({"shape": "box", "radius": 1})",
      R"({"shape": "sphere", "segments": 2})",
      R"({"shape": "cone", "segments": 65})",
      R"({"shape": "cylinder", "segments": 8.5})",
      R"({"shape": "capsule", "radius": 0, "rings": 33})",
      R"({"shape": "plane", "size": [10, 20000]})",
      R"({"size": [1, 1, 1]})",
      R"("box")",
  };
  std::string objects;
  for (const char* mesh : bad) {
    // The comma goes before every object but the first, since JSON allows none after the last. All
    // objects share the name "O", so only the index in the path tells them apart.
    objects += std::string(objects.empty() ? "" : ",") +
               R"({"name": "O", "components": [{"type": "MeshFilter", "fields": {"mesh": )" + mesh +
               "}}]}";
  }
  Write("Templates/Bad.json",
        R"({"kind": "template", "root": {"name": "Bad", "children": [)" + objects + "]}}");
  const std::string at = root.filename().string() + "/Templates/Bad.json: /root/children/";
  const std::string field = "/components/0/fields/mesh";
  const std::string mesh = "a mesh: {\"shape\": one of \"box\", \"sphere\", \"capsule\", "
                           "\"cylinder\", \"cone\", \"plane\", \"stickman\", \"jointedStickman\", "
                           "and its measures}";
  // Eleven descriptions give twelve messages: the capsule at index 7 has both a bad radius and bad
  // rings, and each is reported. The order counts too, as whole vectors are compared.
  EXPECT_EQ(AssetChecker::CheckFolder(engine, root, "Templates"),
            (std::vector<std::string>{
                at + "0" + field + "/shape: expected one of \"box\", \"sphere\", \"capsule\", "
                                   "\"cylinder\", \"cone\", \"plane\", \"stickman\", "
                                   "\"jointedStickman\", got the text \"torus\"",
                at + "1" + field + "/size/1: expected a length above 0 and at most 10000, got the number -2",
                at + "2" + field + "/size: expected [x, y, z], got a list of 2",
                at + "3" + field + "/radius: a box takes \"size\" [x, y, z], not \"radius\"",
                at + "4" + field + "/segments: expected a whole number from 3 to 64, got the number 2",
                at + "5" + field + "/segments: expected a whole number from 3 to 64, got the number 65",
                at + "6" + field + "/segments: expected a whole number from 3 to 64, got the number 8.5",
                at + "7" + field + "/radius: expected a length above 0 and at most 10000, got the number 0",
                at + "7" + field + "/rings: expected a whole number from 1 to 32, got the number 33",
                at + "8" + field + "/size/1: expected a length above 0 and at most 10000, got the number 20000",
                at + "9" + field + ": expected " + mesh + ", got an object",
                at + "10" + field + ": expected " + mesh + ", got the text \"box\"",
            }));

  LogCapture log;
  // A refused mesh doesn't cost the template: the file still loads, with each object and its
  // filter in place and only sharedMesh left null.
  ObjectTemplate* loaded = LoadTemplate("Templates/Bad");
  ASSERT_NE(loaded, nullptr);
  for (size_t i = 0; i < std::size(bad); ++i) {
    const MeshFilter* filter = loaded->root()->transform().GetChild(i)->gameObject().GetComponent<MeshFilter>();
    EXPECT_EQ(filter->sharedMesh, nullptr) << bad[i];
  }
}

// Built meshes are kept for the run, so what they hold is bounded: at the limit a description
// that would build another mesh is refused with its place, while one already built still loads.
// (A 3 MB file of 20 000 distinct spheres took 4 GB before.)
TEST_F(MeshField, AtTheVertexLimitOnlyMeshesAlreadyBuiltLoad) {
  // Asking for the default box first makes sure that it is in the library before the limit drops,
  // even when this test runs alone. The "Known" object describes that same box.
  const Mesh& box = MeshLibrary::Get(MeshShape::Default(MeshShape::Kind::Box));
  // The limit is shared by the whole program, so the destructor puts it back however the test
  // ends, including the early return of a failed ASSERT_NE.
  struct Lowered {
    size_t was = meshfield::maxLibraryVertices;
    ~Lowered() { meshfield::maxLibraryVertices = was; }
  } lowered;
  // With the limit equal to what is already held there is no room for a single new vertex, however
  // many meshes earlier tests have built.
  meshfield::maxLibraryVertices = MeshLibrary::vertexCount();
  const size_t built = MeshLibrary::size();
  Write("Templates/Many.json", R"({"kind": "template", "root": {"name": "Many", "children": [
      {"name": "Known", "components": [{"type": "MeshFilter", "fields": {"mesh": {"shape": "box"}}}]},
      {"name": "New", "components": [{"type": "MeshFilter", "fields": {"mesh":
          {"shape": "sphere", "radius": 0.123, "segments": 64, "rings": 64}}}]}]}})");
  // The count appears twice because the vertices held and the limit were made equal above. It can
  // be read again here because nothing has been built since.
  const std::string message =
      root.filename().string() +
      "/Templates/Many.json: /root/children/1/components/0/fields/mesh: the built-in meshes hold " +
      std::to_string(MeshLibrary::vertexCount()) + " vertices, at the limit of " +
      std::to_string(MeshLibrary::vertexCount()) + ": a mesh of new measures is left out";

  EXPECT_EQ(AssetChecker::CheckFolder(engine, root, "Templates"), std::vector<std::string>{message});
  LogCapture log;
  ObjectTemplate* many = LoadTemplate("Templates/Many");
  ASSERT_NE(many, nullptr);
  EXPECT_EQ(FilterOf(*many->root(), "Known").sharedMesh, &box);
  EXPECT_EQ(FilterOf(*many->root(), "New").sharedMesh, nullptr);
  // Neither the check nor the load may have added the sphere and merely withheld it from the
  // filter.
  EXPECT_EQ(MeshLibrary::size(), built);
  EXPECT_TRUE(log.Contains(LogLevel::Error, message));
}

TEST_F(MeshField, ASkinnedRenderersMeshIsBoundToItsBonesWhereTheyStandInEachCopy) {
  // The bones stand at the middle of their limbs, not at the mesh's joints, and the arm bone is
  // turned: at rest the copy still shows the figure as built, and a moved bone takes its part.
  Write("Templates/Rig.json", R"({"kind": "template", "root": {"name": "Rig", "children": [
      {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {
          "mesh": {"shape": "jointedStickman", "height": 1.8},
          "bones": ["hips", "hips/spine", "hips/spine/head", "hips/spine/arm"]}}]},
      {"name": "hips", "position": [0, 1, 0], "children": [
          {"name": "spine", "position": [0, 0.35, 0], "children": [
              {"name": "head", "position": [0, 0.4, 0]},
              {"name": "arm", "position": [-0.35, 0.15, 0], "rotation": [0, 0, 90]}]}]}]}})");
  LogCapture log;
  ObjectTemplate* rig = LoadTemplate("Templates/Rig");
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  SceneObject* copy = rig->Instantiate();
  // Moved and scaled only after it was made, so a binding that held on to world positions from the
  // moment of copying would show up below.
  copy->transform().SetPosition({3, 0, 2});
  copy->transform().SetLocalScale(glm::vec3(0.5f));
  const auto* skin = copy->transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin->sharedMesh, nullptr);
  const Mesh& mesh = *skin->sharedMesh;
  EXPECT_EQ(skin->sharedMesh, &MeshLibrary::Get(skin->shape()));
  ASSERT_EQ(mesh.bindPoses.size(), size_t(Mesh::kJointedBoneCount));

  // Gives the world position at which a vertex is drawn. Each vertex follows one bone, so a single
  // matrix is enough, and the matrices are fetched anew on each call so that a bone moved in
  // between is seen.
  const auto drawn = [&](size_t v) {
    std::vector<glm::mat4> skinning;
    skin->SkinMatrices(skinning);
    return glm::vec3(skinning[mesh.boneIndices[v]] * glm::vec4(mesh.positions[v], 1));
  };
  // At rest, skinning must give the same point as the plain transform of the Body object. Every
  // seventh vertex is sampled.
  for (size_t v = 0; v < mesh.positions.size(); v += 7) {
    const glm::vec3 built = skin->transform().TransformPoint(mesh.positions[v]);
    const glm::vec3 shown = drawn(v);
    EXPECT_NEAR(glm::distance(shown, built), 0, 1e-4f) << "vertex " << v << " of bone "
                                                        << mesh.boneIndices[v];
  }
  // Lifting the head bone lifts the head alone; the unlisted bones stay with the body.
  copy->transform().Find("hips/spine/head")->Translate({0, 1, 0});
  for (size_t v = 0; v < mesh.positions.size(); v += 5) {
    // The copy is scaled by 0.5, yet the expected lift is the full 1, since Translate moves the
    // bone in world units. The arm hangs from the spine and not from the head, so it must stay
    // where it is.
    const float lift = mesh.boneIndices[v] == Mesh::kJointedHead ? 1.0f : 0.0f;
    EXPECT_NEAR(drawn(v).y - skin->transform().TransformPoint(mesh.positions[v]).y, lift, 1e-4f)
        << "vertex " << v << " of bone " << mesh.boneIndices[v];
  }
}

}  // namespace
}  // namespace sf::test
