// Scene and sound-list streams: old versions by hand-written bytes, the newest through the
// writer, damaged counts and indices, and loading from files with textures and sounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <set>

#include "core/animation/AnimationBytes.h"
#include "core/support/CoreTestEnv.h"
#include "SceneFixtures.h"
#include "core/Log.h"
#include "core/animation/AnimationLoader.h"
#include "core/animation/AnimationSounds.h"
#include "core/animation/AnimationWriter.h"
#include "core/animation/Factories.h"
#include "core/animation/MatrixOps.h"
#include "core/animation/MethodControllers.h"
#include "core/animation/TextureAnimation.h"
#include "core/animation/SceneRecords.h"
#include "core/animation/TextureCache.h"
#include "core/io/OStream.h"

using namespace scenetest;
using animtest::Bytes;
using namespace zorel;

namespace {

// A transformation controller record as written today.
std::string transformation_bytes() { return animtest::written(g::TransformationController()); }

// Mesh v0 record: int32 index list, vertices, no centre.
Bytes mesh_v0(const std::vector<int32_t>& indices, const std::vector<Vertex>& vertices) {
  Bytes b;
  // The leading 0 is the version. Both lists are written as a 32-bit count followed by their
  // entries, so an empty list is the single word 0.
  b.w(0).w(static_cast<uint32_t>(indices.size()));
  for (int32_t i : indices) b.w(static_cast<uint32_t>(i));
  b.w(static_cast<uint32_t>(vertices.size()));
  // One vertex takes 28 bytes: a word 0, five floats for position and texture coordinates, then
  // the colour. A change in this order shifts all the vertices after the first.
  for (const Vertex& v : vertices) b.w(0).f(v.x).f(v.y).f(v.z).f(v.u).f(v.v).w(v.colour);
  return b;
}

// Material v0: name, alpha, empty controller list.
Bytes material_v0(const std::string& name) { return Bytes().w(0).str(name).f(1).w(0); }

// Joins the parts in the order read_object takes them: version 0, mesh, morph, material,
// transformation. Neither a name nor a kind is in these bytes, so the reader has to supply both.
// The material's map name is fixed to grass.png, which the kind test looks for.
Bytes object_v0(const Bytes& mesh, const Bytes& morph) {
  Bytes b;
  b.w(0).raw(mesh.data).raw(morph.data).raw(material_v0("grass.png").data).raw(transformation_bytes());
  return b;
}

// Runs one reader over bytes that carry no stream header. The result tells just whether the stream
// stayed good; bytes left over are not noticed, unlike in animtest::read_all, so a record that is
// read too short still passes here.
template <typename F>
bool read_bytes(const std::string& bytes, F read) {
  std::stringbuf buffer(bytes);
  io::IStream in(&buffer);
  read(in);
  return in.good();
}

// A filled mesh makes a static mesh, an empty mesh with morph data a morph mesh, and two empty
// lists give nothing.
TEST(SceneRecords, AVersionZeroObjectDerivesItsKindFromItsLists) {
  const std::vector<Vertex> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  struct Case {
    Bytes mesh, morph;
    int32_t kind;
  };
  // The morph targets carry the vertices here while the mesh stays empty, so the kind can come
  // from the morph part alone.
  Bytes morph_with_index;
  morph_with_index.w(1).w(1).w(3);  // version 1, one target of three vertices
  for (const Vertex& v : three) morph_with_index.w(0).f(v.x).f(v.y).f(v.z).f(0).f(0).w(0);
  // After the marker come the range 0 to 0 and the key count 1. A key is stored value first and
  // time second, so the word 0 names the target and the float 0 is its time.
  morph_with_index.w(0xFFFFFF01u).f(0).f(0).w(1).w(0).f(0);  // interpolator: one key (0 -> target 0)
  morph_with_index.w(3).w(0).w(1).w(2).w(0);                  // int32 indices, no controllers
  // The bytes Bytes().w(0) are a morph record of version 0 that ends right after its version word,
  // which is why nothing more is needed for an object without morph data.
  const Case cases[] = {
      {mesh_v0({0, 1, 2}, three), Bytes().w(0), Object::static_mesh},
      {mesh_v0({}, {}), morph_with_index, Object::morph_mesh},
      {mesh_v0({}, {}), Bytes().w(0), Object::nothing},
  };
  for (const Case& c : cases) {
    Object object;
    ASSERT_TRUE(read_bytes(object_v0(c.mesh, c.morph).data, [&](io::IStream& in) { read_object(in, object); }));
    // What the record does not hold must come out as a usable default: empty name, no sort bias,
    // full visibility, and a white, two-sided material.
    EXPECT_EQ(object.kind(), c.kind);
    EXPECT_FALSE(object.uses_discrete_transformation());
    EXPECT_EQ(object.sort_bias(), 0);
    EXPECT_EQ(object.name(), "");
    EXPECT_EQ(object.visibility(), 1.0f);
    EXPECT_EQ(object.material().map1().name(), "grass.png");
    EXPECT_TRUE(object.material().two_sided());
    EXPECT_EQ(object.material().diffuse_color(), Nimb::Color(255, 255, 255, 255));
  }
}

// The box runs from -1 to 3 in x, 2 to 4 in y and 0 to 8 in z, which puts its middle at (1, 3, 4).
// There are no indices, so the centre must come from the vertices themselves.
TEST(SceneRecords, AnOldMeshGetsTheMiddleOfItsBoxAsCentre) {
  Mesh mesh;
  ASSERT_TRUE(read_bytes(mesh_v0({}, {{-1, 2, 0}, {3, 4, 8}}).data, [&](io::IStream& in) { read_mesh(in, mesh); }));
  EXPECT_EQ(mesh.centre().x(), 1.0f);
  EXPECT_EQ(mesh.centre().y(), 3.0f);
  EXPECT_EQ(mesh.centre().z(), 4.0f);
}

// Indices are held in 16 bits, so a larger stored value wraps instead of failing the stream: 70000
// - 65536 = 4464. With read_mesh the range check against the vertex count comes on top of this.
TEST(SceneRecords, OldIndexListsKeepTheLowSixteenBits) {
  std::vector<uint16_t> indices;
  ASSERT_TRUE(read_bytes(Bytes().w(1).w(70000).data, [&](io::IStream& in) { read_indices(in, indices, true); }));
  EXPECT_EQ(indices, std::vector<uint16_t>{4464});
}

// An index must be below the vertex count, and a count must be covered by the bytes that follow
// it. Breaking either rule has to leave the stream bad.
TEST(SceneRecords, IndicesOutsideTheVerticesAndImpossibleCountsFailTheStream) {
  const std::vector<Vertex> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  struct Case {
    const char* what;
    std::string bytes;
  };
  Bytes huge;
  huge.w(2).w(0x7FFFFFFF);  // a version 2 mesh claiming two billion indices
  // Read as a signed number, 0xFFFFFFF0 is -16.
  Bytes negative;
  negative.w(2).w(0xFFFFFFF0u);
  // The word 0xFFFFFFFE is -2, the escape that says the real count comes in the next word. That
  // second count, about one billion, must be checked against the data as well.
  Bytes escaped;
  escaped.w(2).w(0xFFFFFFFEu).w(0x40000000u);
  const Case cases[] = {
      {"index 3 of 3 vertices", mesh_v0({0, 1, 3}, three).data},
      {"count past the data", huge.data},
      {"negative count", negative.data},
      {"escaped count past the data", escaped.data},
  };
  for (const Case& c : cases) {
    Mesh mesh;
    EXPECT_FALSE(read_bytes(c.bytes, [&](io::IStream& in) { read_mesh(in, mesh); })) << c.what;
    // A small capacity shows that the count was refused before memory was reserved for it. The
    // limit of 16 leaves room for the three indices of the first case, which are read before one
    // of them is refused.
    EXPECT_LE(mesh.indices().capacity(), 16u) << c.what;
  }
  // One short of the bound: index 2 of 3 vertices reads.
  Mesh good;
  EXPECT_TRUE(read_bytes(mesh_v0({0, 1, 2}, three).data, [&](io::IStream& in) { read_mesh(in, good); }));
}

// The same draw mode word is treated differently by version: 7 becomes 0 in version 2 but is kept
// in version 3, and the 2 of a version 1 record is kept too.
TEST(SceneRecords, MaterialVersionsSetDrawModeColourAndCulling) {
  struct Case {
    int32_t version, draw_mode_in, draw_mode_out;
  };
  for (Case c : {Case{2, 7, 0}, Case{3, 7, 7}, Case{1, 2, 2}}) {
    Bytes b;
    b.w(static_cast<uint32_t>(c.version)).str("a.png").f(0.5f).w(static_cast<uint32_t>(c.draw_mode_in));
    if (c.version >= 2) b.w(0);  // frame names
    b.w(0);                      // controllers
    Material m;
    ASSERT_TRUE(read_bytes(b.data, [&](io::IStream& in) { read_material(in, m); }));
    EXPECT_EQ(m.draw_mode(), c.draw_mode_out) << c.version;
    EXPECT_EQ(m.alpha(), 0.5f);
  }
  // Version 5 goes on after the two empty lists: a word (9 here, not checked below), then red,
  // green and blue as separate words, and last the two-sided byte.
  Bytes v5;
  v5.w(5).str("a.png").f(1).w(1).w(0).w(0).w(9).w(10).w(20).w(30).b(0);
  Material m;
  ASSERT_TRUE(read_bytes(v5.data, [&](io::IStream& in) { read_material(in, m); }));
  // The record holds three colour parts, so the alpha of 255 is filled in by the reader.
  EXPECT_EQ(m.diffuse_color(), Nimb::Color(10, 20, 30, 255));
  EXPECT_FALSE(m.two_sided());
}

// Upper and lower case count as equal, and the name may be offered without the map's extension.
// Other differences refuse the image: "gras" is too short, and "grass.png.bak" has more after the
// extension.
TEST(SceneRecords, MapNamesMatchWithOrWithoutTheirExtension) {
  struct Case {
    const char* map_name;
    const char* offered;
    bool frames;
    bool taken;
  };
  const Case cases[] = {
      {"grass.png", "Grass", false, true},        {"grass", "Grass", false, true},
      {"grass.png", "GRASS.PNG", false, true},    {"grass.png", "grass.png.bak", false, false},
      {"grass.png", "Grass", true, false},        {"grass.png", "gras", false, false},
  };
  for (const Case& c : cases) {
    Map map;
    map.set_name(c.map_name);
    // A map with frame names refuses the image even though the name itself matches, as the fifth
    // case shows.
    if (c.frames) map.add_frame("f0");
    auto image = solid_image(2, 2, 0xFFFFFFFFu);
    EXPECT_EQ(map.set_texture(c.offered, image), c.taken) << c.map_name << " " << c.offered;
    // set_texture must both report the result and act on it: the image is held after a match and
    // is not held after a refusal.
    EXPECT_EQ(map.image() == image, c.taken);
  }
}

// The stored colour word has alpha in its top byte: 0x80102030 is red 0x10, green 0x20, blue 0x30
// and alpha 0x80.
TEST(SceneRecords, FogAndCameraValues) {
  Fog fog;
  ASSERT_TRUE(read_bytes(Bytes().w(0).w(0).b(1).f(0.25f).w(0x80102030u).data, [&](io::IStream& in) { read_fog(in, fog); }));
  EXPECT_TRUE(fog.enabled());
  EXPECT_EQ(fog.density(), 0.25f);
  EXPECT_EQ(fog.color(), Nimb::Color(0x10, 0x20, 0x30, 0x80));
  // Setting the colour from floats rounds and ignores the alpha given: 0.5 x 255 = 127.5 becomes
  // 128, and 0.3 still ends as 255.
  fog.set_color(RgbaF{1.0f, 0.5f, 0.0f, 0.3f});
  EXPECT_EQ(fog.color(), Nimb::Color(255, 128, 0, 255));

  Camera camera;
  camera.set_fov(1.0f);
  // The second field of view follows from the first when it is set, here 0.67 x 1.0.
  EXPECT_EQ(camera.fov_2(), 0.67f);
  camera.set_planes(1, 100);
  camera.set_viewport({0, 0, 800, 600});
  camera.update(0);
  // combined = view x projection x viewport; with the view and projection taken out, the
  // viewport part is m00 400, m11 300, m30 400, m31 300.
  math::Matrix4x4 vp = lumora::a3d::inverse(math::multiply(camera.view_matrix(), camera.projection_matrix()));
  // The inverse goes on the left because the matrices are multiplied in the order view,
  // projection, viewport. What remains scales by half the viewport, 800 / 2 and 600 / 2, and moves
  // by the same amounts. The tolerance absorbs the rounding of the inversion.
  math::Matrix4x4 viewport = math::multiply(vp, camera.combined());
  EXPECT_NEAR(viewport.m00(), 400, 1e-2);
  EXPECT_NEAR(viewport.m11(), 300, 1e-2);
  EXPECT_NEAR(viewport.m30(), 400, 1e-2);
  EXPECT_NEAR(viewport.m31(), 300, 1e-2);
}

// ---- the top level ----

std::string header_and(const std::string& body) {
  // The header comes from the real writer, so these tests do not repeat its bytes. The body must
  // start straight after it.
  std::stringbuf buffer;
  io::OStream out(&buffer);
  out.open_stream();
  return buffer.str() + body;
}

// Consumes the header with open_stream before reading the scene. The animation is returned even
// when the stream failed, so a caller that cares must look at good and not at the pointer.
std::shared_ptr<Animation> read_scene(const std::string& bytes, bool* good = nullptr) {
  std::stringbuf buffer(bytes);
  io::IStream in(&buffer);
  in.open_stream();
  auto animation = std::make_shared<Animation>();
  read_animation(in, *animation);
  if (good) *good = in.good();
  return animation;
}

TEST(AnimationFile, AVersionZeroFileHoldsObjectsOnly) {
  const std::vector<Vertex> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  Bytes b;
  b.w(0).w(1).raw(object_v0(mesh_v0({0, 1, 2}, three), Bytes().w(0)).data);
  bool good = false;
  auto a = read_scene(header_and(b.data), &good);
  ASSERT_TRUE(good);
  // The single object comes from the file; the other values are what an animation has when its
  // record does not mention them, with -1 for the first frame.
  EXPECT_EQ(a->objects().size(), 1u);
  EXPECT_TRUE(a->transformations().empty());
  EXPECT_TRUE(a->cameras().empty());
  EXPECT_FALSE(a->use_3d());
  EXPECT_EQ(a->frame_first(), -1);
  EXPECT_FALSE(a->fog().enabled());
}

// Such a file holds one camera without a name. The reader files it under "camera_1" and builds a
// switcher with one key for it, so that code which picks cameras through the switcher also works
// for old scenes.
TEST(AnimationFile, AVersionTwoCameraBecomesCameraOneWithASwitcher) {
  Camera camera;
  Bytes b;
  // The byte 1 announces the camera record that follows it; both words before it are zero, so
  // nothing else has to be built for this file.
  b.w(2).w(0).w(0).b(1).raw(animtest::written(camera));
  bool good = false;
  auto a = read_scene(header_and(b.data), &good);
  ASSERT_TRUE(good);
  ASSERT_EQ(a->cameras().size(), 1u);
  EXPECT_EQ(a->cameras().begin()->first, "camera_1");
  ASSERT_TRUE(a->camera_switcher());
  ASSERT_EQ(a->camera_switcher()->keys().size(), 1u);
  EXPECT_EQ(a->camera_switcher()->keys().begin()->value, "camera_1");
  EXPECT_EQ(a->camera_switcher()->end_time(), 0.0f);
}

// Saves a scene with something in each of its parts and reads it back, so a field written and read
// in a different order shows up as a wrong value or a bad stream.
TEST(AnimationFile, TheWriterRoundTripsAVersionSevenScene) {
  lumora::a3d::register_factories();
  Animation source;
  source.objects().push_back(quad(1, 2, 3, 4, nullptr, "piece"));
  source.objects()[0]->material().map1().set_name("pieces.png");
  source.transformations()["node"] = g::TransformationController();
  source.transformations()["node"].set_position(Vector3F(5, 6, 7));
  auto camera = std::make_shared<Camera>();
  camera->set_fov(0.75f);
  source.cameras()["main"] = camera;
  source.camera_switcher() = std::make_shared<Animation::CameraSwitcher>();
  // The key's value is the name under which the camera is stored in the map, so both strings must
  // agree.
  g::DiscreteKey<std::string> key;
  key.value = "main";
  source.camera_switcher()->insert_key(key);
  source.set_use_3d(true);
  source.set_frame_range(3, 9);
  source.fog().set_enabled(true);
  source.fog().set_density(0.5f);
  std::stringbuf buffer;
  io::OStream out(&buffer);
  // Writes the header that read_scene consumes; without this call the reader would take the
  // scene's first bytes for it.
  out.open_stream();
  write_animation(out, source);
  ASSERT_TRUE(out.good());
  bool good = false;
  auto a = read_scene(buffer.str(), &good);
  ASSERT_TRUE(good);
  ASSERT_EQ(a->objects().size(), 1u);
  EXPECT_EQ(a->objects()[0]->name(), "piece");
  // The quad is two triangles of three indices.
  EXPECT_EQ(a->objects()[0]->mesh().indices().size(), 6u);
  EXPECT_EQ(a->objects()[0]->material().map1().name(), "pieces.png");
  EXPECT_EQ(a->transformations().at("node").position().y(), 6.0f);
  ASSERT_EQ(a->cameras().count("main"), 1u);
  EXPECT_EQ(a->cameras()["main"]->fov(), 0.75f);
  EXPECT_TRUE(a->use_3d());
  EXPECT_EQ(a->frame_last(), 9);
  EXPECT_TRUE(a->fog().enabled());
  EXPECT_EQ(a->fog().density(), 0.5f);
}

// The three counts are the largest int32, -1 and the smallest int32. None of them is the escape
// -2, and no object bytes follow. Starting good as true shows that the read really turned it
// false.
TEST(AnimationFile, AnObjectCountPastTheDataFailsBeforeAnythingIsMade) {
  bool good = true;
  for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u}) {
    auto a = read_scene(header_and(Bytes().w(7).w(count).data), &good);
    EXPECT_FALSE(good) << count;
    EXPECT_TRUE(a->objects().empty());
  }
}

// Gives the list as "name@time" in its held order, with the time cut to whole seconds, so one
// comparison covers names, times and sorting.
std::vector<std::string> sound_order(const Bytes& b, bool* loops = nullptr) {
  Animation a;
  std::stringbuf buffer(b.data);
  io::IStream in(&buffer);
  a.read_sounds(in);
  EXPECT_TRUE(in.good());
  std::vector<std::string> out;
  for (const auto& s : a.sounds()) out.push_back(s->name + "@" + std::to_string(static_cast<int>(s->time)));
  if (loops) *loops = a.loops();
  return out;
}

TEST(AnimationFile, SoundListsByVersion) {
  bool loops = false;
  // In version 0 an entry is time and then name, and the byte after the last entry is the loop
  // flag. The entries come out by time; a and b share the time 1 and keep their order from the
  // file.
  EXPECT_EQ(sound_order(Bytes().w(0).w(3).f(2).str("c").f(1).str("a").f(1).str("b").b(1), &loops),
            (std::vector<std::string>{"a@1", "b@1", "c@2"}));
  EXPECT_TRUE(loops);
  // Version 1: the outer time counts, the record's own is dropped.
  EXPECT_EQ(sound_order(Bytes().w(1).w(2).f(3).w(2).str("x").f(9).b(1).b(1).f(1).w(1).str("y").b(0)),
            (std::vector<std::string>{"y@1", "x@3"}));
  // Version 2 with the -2 escape: file order kept.
  EXPECT_EQ(sound_order(Bytes().w(2).w(0xFFFFFFFEu).w(2).w(2).str("late").f(5).b(0).b(0).w(1).str("early").b(0)),
            (std::vector<std::string>{"late@5", "early@0"}));
}

// ---- loading from files ----

class RecordingSounds : public AnimationSounds {
 public:
  // Records the paths and calls in order. Paths put into missing are refused by load_sound.
  std::vector<std::string> loaded;
  std::vector<std::string> events;
  std::set<std::string> missing;
  int next = 10;
  int load_sound(const std::string& path, bool) override {
    loaded.push_back(path);
    // A refused path gives -1 and uses up no id, so the accepted sounds are numbered 10, 11, 12
    // without gaps.
    return missing.count(path) ? -1 : next++;
  }
  int play_loaded_sound(int id, bool loop) override {
    events.push_back("play " + std::to_string(id) + (loop ? " loop" : ""));
    // Handles are the id plus 100, which keeps the two kinds of number apart in the event list.
    return 100 + id;
  }
  void fade_in_sound(int handle, float) override { events.push_back("fade_in " + std::to_string(handle)); }
  void fade_out_sound(int handle, bool, float) override { events.push_back("fade_out " + std::to_string(handle)); }
  void stop_sound(int handle) override { events.push_back("stop " + std::to_string(handle)); }
  void set_sound_position(int handle, float s) override {
    events.push_back("seek " + std::to_string(handle) + " " + std::to_string(static_cast<int>(s)));
  }
  float sound_duration(int) override { return duration; }
  float duration = 1.0f;
};

// Supplies a 4 x 4 white image for a requested name, or null when the name contains "missing", and
// keeps the names in the order asked.
class ImagesByName : public AnimationLoaderBase {
 public:
  std::vector<std::string> asked;
  std::shared_ptr<Nimb::Image> load_image(const std::string& name) override {
    asked.push_back(name);
    return name.find("missing") == std::string::npos ? solid_image(4, 4, 0xFFFFFFFFu) : nullptr;
  }
};

class AnimationLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    lumora::a3d::register_factories();
    // The process id keeps test programs that run at the same time out of each other's folder.
    root = std::filesystem::temp_directory_path() / ("a3d_load_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "anim");
    set_animation_sounds(&sounds);
  }
  void TearDown() override {
    // The global pointer refers to a member of this fixture, so it has to be cleared before the
    // fixture goes away.
    set_animation_sounds(nullptr);
    std::filesystem::remove_all(root);
  }
  std::string path(const std::string& rel) { return (root / rel).string(); }
  void write(const std::string& rel, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a test loads it. Binary mode keeps the bytes unchanged.
    std::ofstream(path(rel), std::ios::binary) << bytes;
  }
  // Writes a scene and its sound list next to each other under the same base name, each with its
  // own stream header. The material has a map name but no image, which leaves the texture to the
  // loader.
  void write_scene(const std::string& rel, const std::vector<std::shared_ptr<Animation::SoundInfo>>& list) {
    Animation a;
    a.objects().push_back(quad(0, 0, 4, 4, nullptr));
    a.objects()[0]->material().map1().set_name("hero_skin.png");
    std::stringbuf buffer;
    io::OStream out(&buffer);
    out.open_stream();
    write_animation(out, a);
    write(rel + ".a3d", buffer.str());
    std::stringbuf sb;
    io::OStream so(&sb);
    so.open_stream();
    // The last argument is the list's loop flag, which the loading test reads back through
    // loops().
    write_sounds(so, list, true);
    write(rel + ".snd", sb.str());
  }
  static std::shared_ptr<Animation::SoundInfo> sound(const std::string& name, float time) {
    auto s = std::make_shared<Animation::SoundInfo>();
    s->name = name;
    s->time = time;
    return s;
  }
  std::filesystem::path root;
  RecordingSounds sounds;
  ImagesByName images;
};

TEST_F(AnimationLoading, TexturesComeFromTheFolderAndSoundsFromNumberedFiles) {
  // The three sounds take different paths: step exists as two numbered files, RainLoop is loaded
  // under its plain name, and steam is refused.
  write_scene("anim/hero", {sound("step", 0.5f), sound("RainLoop", 1), sound("steam", 2)});
  write("anim/step_0.wav", "x");
  write("anim/step_1.ogg", "x");
  sounds.missing.insert(path("anim/steam"));
  auto a = load_animation(path("anim/hero.a3d"), TextureCache::report_none, images);
  ASSERT_TRUE(a);
  // The loader asks for the texture in the scene's own folder and without the extension .png.
  EXPECT_EQ(images.asked, std::vector<std::string>{path("anim/") + "hero_skin"});
  EXPECT_TRUE(a->objects()[0]->material().map1().image());
  ASSERT_EQ(a->sounds().size(), 2u);  // steam has no file and no stub: dropped
  EXPECT_EQ(a->sounds()[0]->sound_ids.size(), 2u);
  // The helper sound() sets just a name and a time, so the test gives neither flag to RainLoop
  // itself.
  EXPECT_TRUE(a->sounds()[1]->loop);
  EXPECT_TRUE(a->sounds()[1]->fade_in);
  // Files are requested without their extension, although one is a wav and the other an ogg. The
  // numbered ones come in rising order, and steam is asked for once before it is dropped.
  EXPECT_EQ(sounds.loaded, (std::vector<std::string>{path("anim/step_0"), path("anim/step_1"), path("anim/RainLoop"),
                                                     path("anim/steam")}));
  EXPECT_TRUE(a->loops());
}

TEST_F(AnimationLoading, MissingAndDamagedFilesGiveNoAnimationAndDamageIsLogged) {
  EXPECT_FALSE(load_animation(path("anim/none.a3d"), 2, images));
  write_scene("anim/cut", {});
  std::ifstream whole(path("anim/cut.a3d"), std::ios::binary);
  // The whole file has to be in memory first, since write() empties the same path when it opens
  // it.
  std::string bytes((std::istreambuf_iterator<char>(whole)), {});
  // Cutting 20 bytes from the end leaves the header and the start of the record intact, so the
  // load begins normally and fails inside the scene.
  write("anim/cut.a3d", bytes.substr(0, bytes.size() - 20));
  coretest::LogTail log;
  EXPECT_FALSE(load_animation(path("anim/cut.a3d"), 2, images));
  default_log().flush();
  EXPECT_NE(log.text().find(path("anim/cut.a3d")), std::string::npos) << log.text();
  // A damaged index inside a record fails the same way.
  Animation bad;
  bad.objects().push_back(quad(0, 0, 4, 4, nullptr));
  // The quad has four vertices, numbered 0 to 3, so index 9 is out of range while the stream
  // itself has its full length.
  bad.objects()[0]->mesh().set_indices({0, 1, 9});
  std::stringbuf buffer;
  io::OStream out(&buffer);
  out.open_stream();
  write_animation(out, bad);
  write("anim/bad.a3d", buffer.str());
  EXPECT_FALSE(load_animation(path("anim/bad.a3d"), 2, images));
}

}  // namespace

namespace {

TEST(SceneRecords, AnOldMaterialHandsItsTextureControllersToItsFirstMap) {
  lumora::a3d::register_factories();
  Material holder;
  RefsPtr<g::Controller> texture(new TextureAnimationController);
  RefsPtr<g::Controller> alpha(new MaterialAlphaController);
  holder.add_controller(texture);
  holder.add_controller(alpha);
  std::stringbuf list;
  {
    io::OStream out(&list);
    // The qualified name writes just the controller list that Material inherits, without the
    // material's own fields, which are laid out by hand below.
    holder.g::ControlledObj::write(out);
  }
  Bytes b;
  // The list was written by a stream of its own and so numbers its objects from the start. It can
  // be placed here because no object or factory name comes before it in the record.
  b.w(5).str("grass.png").f(1).w(0).w(0).raw(list.str()).w(0).w(255).w(255).w(255).b(1);
  Material m;
  ASSERT_TRUE(read_bytes(b.data, [&](io::IStream& in) { read_material(in, m); }));
  // Of the two controllers the alpha one stays with the material, and the texture one moves to the
  // first map.
  ASSERT_EQ(m.controllers().size(), 1u);
  EXPECT_NE(dynamic_cast<MaterialAlphaController*>(m.controllers()[0].get()), nullptr);
  ASSERT_EQ(m.map1().controllers().size(), 1u);
  EXPECT_NE(dynamic_cast<TextureAnimationController*>(m.map1().controllers()[0].get()), nullptr);
  // Moving the controller is not enough: its target must be the map as well, or it would be
  // applied to the wrong object.
  EXPECT_EQ(m.map1().controllers()[0]->target(), &m.map1());
}

}  // namespace
