/*
 * Checks that class names stored in animation files lead to the right factories, and that
 * controller lists read through them come out whole. A table pairs each stored name with a check
 * that makes the object and tests its class; the same table is then held against the full set of
 * registered names. Further cases build streams byte by byte: a controller under its 64-bit name,
 * a name without a factory, and two controllers sharing one interpolator. The factories live in a
 * registry common to the process, so each test calls register_factories() first and does not
 * depend on the order of the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "core/io/Factory.h"
#include "core/animation/AnimationBytes.h"
#include "core/animation/Factories.h"
#include "core/animation/Interpolators.h"
#include "core/animation/MethodControllers.h"
#include "core/animation/SceneTargets.h"
#include "core/animation/TextureAnimation.h"
#include "core/animation/TextureTransformationController.h"
#include "core/animation/VisibilityController.h"
#include "core/io/IStream.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;
using namespace zorel::lumora::a3d;
using animtest::Bytes;
using math::QuaternionF;
using math::Vector3F;

namespace {

// Makes an object by name and tells whether it is a T. A class derived from T would pass too,
// since the test is a dynamic_cast.
template <typename T>
bool makes(const char* name) {
  AbstractFactory* factory = AbstractFactory::find(name);
  // An unknown name gives false, so the caller reports it by name and the remaining rows still
  // run.
  if (!factory) return false;
  void* made = factory->create_obj();
  // The factory returns a bare void*, and the static_cast does no adjustment, so the address has
  // to be that of the io::Object part. Only from there can dynamic_cast find the real class.
  bool right = dynamic_cast<T*>(static_cast<io::Object*>(made)) != nullptr;
  // The factory that made the object also destroys it, as a void* cannot be deleted here. The
  // class test must come before this, while the object is alive.
  factory->delete_obj(made);
  return right;
}

// The std::function hides the T of makes<T>, so checks for unrelated classes fit in one table.
struct NameCase {
  const char* name;
  std::function<bool(const char*)> check;
};

// The stored names, as the files carry them, with the class each must make.
const NameCase name_cases[] = {
    {"class zorel::lumora::a3d::Material", makes<Material>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<float> >", makes<g::LinearInterpolator<g::LinearKey<float>>>},
    {"class zorel::lumora::a3d::MeshMorph", makes<MeshMorph>},
    {"class zorel::lumora::a3d::TextureTransformationController", makes<TextureTransformationController>},
    {"class zorel::lumora::a3d::TextureAnimationController", makes<TextureAnimationController>},
    {"class zorel::lumora::a3d::TextureSequence", makes<TextureSequence>},
    {"class zorel::lumora::a3d::TextureSwitcher", makes<TextureSwitcher>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<class zorel::math::Vector3<float> > >",
     makes<g::LinearInterpolator<g::LinearKey<Vector3F>>>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<class zorel::math::Quaternion<float> > >",
     makes<g::LinearInterpolator<g::LinearKey<QuaternionF>>>},
    {"class zorel::lumora::a3d::DiscreteTextureTransformationController", makes<DiscreteTextureTransformationController>},
    {"class zorel::g::DiscreteInterpolator<struct zorel::g::DiscreteKey<class zorel::math::Vector3<float> > >",
     makes<g::DiscreteInterpolator<g::DiscreteKey<Vector3F>>>},
    {"class zorel::g::DiscreteInterpolator<struct zorel::g::DiscreteKey<class zorel::math::Quaternion<float> > >",
     makes<g::DiscreteInterpolator<g::DiscreteKey<QuaternionF>>>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearFloatKey>", makes<g::LinearInterpolator<g::LinearFloatKey>>},
    {"class zorel::lumora::a3d::Map", makes<Map>},
    {"class zorel::g::DiscreteInterpolator<struct zorel::g::DiscreteKey<class std::basic_string<char,struct std::char_traits<char>,class std::allocator<char> > > >",
     makes<g::DiscreteInterpolator<g::DiscreteKey<std::string>>>},
    {"class zorel::lumora::a3d::Camera", makes<Camera>},
    {"class zorel::g::DiscreteInterpolator<struct zorel::g::DiscreteFloatKey>", makes<g::DiscreteInterpolator<g::DiscreteFloatKey>>},
    {"class zorel::lumora::a3d::Fog", makes<Fog>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,struct zorel::lumora::a3d::RgbaF,{public: void __thiscall zorel::lumora::a3d::Material::set_diffuse_color(struct zorel::lumora::a3d::RgbaF),0}>",
     makes<MaterialColorController>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<struct zorel::lumora::a3d::RgbaF> >",
     makes<g::LinearInterpolator<g::LinearKey<RgbaF>>>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,struct zorel::lumora::a3d::RgbaF,{public: void __thiscall zorel::lumora::a3d::Fog::set_color(struct zorel::lumora::a3d::RgbaF),0}>",
     makes<FogColorController>},
    {"class zorel::lumora::a3d::VisibilityController", makes<VisibilityController>},
    {"class zorel::lumora::a3d::DiscreteVisibilityController", makes<DiscreteVisibilityController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::MeshMorph,float,{public: void __thiscall zorel::lumora::a3d::MeshMorph::set_morph_time(float),0}>",
     makes<MorphTimeController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,float,{public: void __thiscall zorel::lumora::a3d::Material::set_alpha(float),0}>",
     makes<MaterialAlphaController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,float,{public: void __thiscall zorel::lumora::a3d::Fog::set_density(float),0}>",
     makes<FogDensityController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Camera,float,{public: void __thiscall zorel::lumora::a3d::Camera::set_fov(float),0}>",
     makes<CameraFovController>},
    // older and 64-bit forms
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,struct zorel::g::RgbaF,{public: void __thiscall zorel::lumora::a3d::Material::set_diffuse_color(struct zorel::g::RgbaF),0}>",
     makes<MaterialColorController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,struct zorel::lumora::a3d::RgbaF,{public: void __cdecl zorel::lumora::a3d::Material::set_diffuse_color(struct zorel::lumora::a3d::RgbaF) __ptr64,0}>",
     makes<MaterialColorController>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<struct zorel::g::RgbaF> >",
     makes<g::LinearInterpolator<g::LinearKey<RgbaF>>>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,struct zorel::g::RgbaF,{public: void __thiscall zorel::lumora::a3d::Fog::set_color(struct zorel::g::RgbaF),0}>",
     makes<FogColorController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,struct zorel::lumora::a3d::RgbaF,{public: void __cdecl zorel::lumora::a3d::Fog::set_color(struct zorel::lumora::a3d::RgbaF) __ptr64,0}>",
     makes<FogColorController>},
    {"class zorel::g::VisibilityController", makes<VisibilityController>},
    {"class zorel::g::DiscreteVisibilityController", makes<DiscreteVisibilityController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::MeshMorph,float,{public: void __cdecl zorel::lumora::a3d::MeshMorph::set_morph_time(float) __ptr64,0}>",
     makes<MorphTimeController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,float,{public: void __cdecl zorel::lumora::a3d::Material::set_alpha(float) __ptr64,0}>",
     makes<MaterialAlphaController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,float,{public: void __cdecl zorel::lumora::a3d::Fog::set_density(float) __ptr64,0}>",
     makes<FogDensityController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Camera,float,{public: void __cdecl zorel::lumora::a3d::Camera::set_fov(float) __ptr64,0}>",
     makes<CameraFovController>},
};

// The 64-bit spelling has __cdecl and a trailing __ptr64 where the 32-bit one has __thiscall. The
// pieces join into one literal that must match the registered name character for character, spaces
// included.
const char camera_fov_64[] =
    "class zorel::g::MethodLinearController<class zorel::lumora::a3d::Camera,float,{public: void __cdecl "
    "zorel::lumora::a3d::Camera::set_fov(float) __ptr64,0}>";

// A method controller record without interpolator: controller record, version, null handle,
// value.
std::string fixed_controller_body(float value) {
  // A handle takes two references, the interpolator and its count block, hence two null_ref()
  // calls for one null handle. The value at the end is what the controller applies when it has no
  // interpolator.
  return Bytes()
      .controller(true, false, 1, 0, std::numeric_limits<float>::infinity(), 0, 1)
      .b(0)
      .null_ref()
      .null_ref()
      .f(value)
      .data;
}

}  // namespace

TEST(AnimationFactories, EveryStoredNameMakesItsClass) {
  register_factories();
  register_factories();  // a second call changes nothing
  std::set<std::string> distinct;
  for (const NameCase& c : name_cases) {
    EXPECT_TRUE(c.check(c.name)) << c.name;
    distinct.insert(c.name);
  }
  // 27 current names and 11 older or 64-bit ones. A row pasted twice would collapse in the set and
  // show up as a smaller count.
  EXPECT_EQ(distinct.size(), 38u);
  // Equality works both ways: a name registered without a row here fails just as a row without a
  // factory does, so a new factory needs a new row and a new count above. The two calls must
  // return the same container, or the iterators would not belong together.
  EXPECT_EQ(std::set<std::string>(factory_names().begin(), factory_names().end()), distinct);
}

// Several names may lead to one class when reading, but writing uses a single one: the 32-bit form
// with the lumora::a3d namespace, whichever name the object was read under.
TEST(AnimationFactories, ClassesAreWrittenUnderTheirOwnName) {
  register_factories();
  EXPECT_EQ(factory_name_of(CameraFovController()),
            "class zorel::g::MethodLinearController<class zorel::lumora::a3d::Camera,float,{public: void __thiscall "
            "zorel::lumora::a3d::Camera::set_fov(float),0}>");
  EXPECT_EQ(factory_name_of(VisibilityController()), "class zorel::lumora::a3d::VisibilityController");
  EXPECT_EQ(factory_name_of(g::LinearInterpolator<g::LinearKey<RgbaF>>()),
            "class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<struct zorel::lumora::a3d::RgbaF> >");
}

TEST(AnimationFactories, A64BitStreamReadsIntoTheCameraFovController) {
  register_factories();
  std::string body = fixed_controller_body(0.5f);
  // One controller, then its record: identity 2, a class name spelled out, the byte length of the
  // body and the body itself. The length comes first, so the body has to be built beforehand.
  std::string stream = Bytes().w(1).record(2).new_name(camera_fov_64).w(static_cast<uint32_t>(body.size())).data + body;
  Camera camera;
  std::stringbuf buffer(stream);
  io::IStream in(&buffer);
  // The qualified call runs the base class's read, because the stream holds just a controller list
  // and no camera fields.
  camera.g::ControlledObj::read(in);
  ASSERT_TRUE(in.good());
  // An ASSERT, since the next line indexes the list.
  ASSERT_EQ(camera.controllers().size(), 1u);
  EXPECT_NE(dynamic_cast<CameraFovController*>(camera.controllers()[0].get()), nullptr);
  // With a null interpolator the update passes the stored 0.5 to the camera, which shows that the
  // 64-bit name led to a working controller and not merely to the right type.
  camera.update(0);
  EXPECT_EQ(camera.fov(), 0.5f);
}

// The table has the older RgbaF namespace and the 64-bit form each on its own, but not both in one
// name. Adding such an alias would break this test and the count of 38.
TEST(AnimationFactories, The64BitColourNameWithTheOlderNamespaceIsNotKnown) {
  register_factories();
  const char name[] =
      "class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,struct zorel::g::RgbaF,{public: void "
      "__cdecl zorel::lumora::a3d::Material::set_diffuse_color(struct zorel::g::RgbaF) __ptr64,0}>";
  EXPECT_EQ(AbstractFactory::find(name), nullptr);
  // Set up before the read, so that the message logged during it is caught.
  coretest::LogTail log;
  std::string body = fixed_controller_body(1);
  std::string stream = Bytes().w(1).record(2).new_name(name).w(static_cast<uint32_t>(body.size())).data + body;
  g::ControlledObj list;
  std::stringbuf buffer(stream);
  io::IStream in(&buffer);
  list.read(in);
  // An unknown class is reported in two ways: a state bit on the stream for the caller and a line
  // in the log.
  EXPECT_TRUE(in.state() & io::skippedbit);
  EXPECT_NE(log.text().find("' factory not found."), std::string::npos);
}

TEST(AnimationFactories, TwoReferencesToOneInterpolatorShareItAndItsCountBlock) {
  register_factories();
  const char alpha[] =
      "class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,float,{public: void __thiscall "
      "zorel::lumora::a3d::Material::set_alpha(float),0}>";
  // The 0.25 is the value of the only key, so the curve gives 0.25 at any time.
  Bytes interpolator = Bytes().w(0xFFFFFF01u).f(0).f(1).w(1).f(0.25f).f(0);
  // The first body holds the interpolator in full: identity 3, its class name, its length and
  // bytes, then the count block as identity 4. The closing 0 is the fixed value, chosen apart from
  // 0.25 so that the final check can tell which of the two was used.
  Bytes first_body = Bytes().controller(true, false, 1, 0, 1, 0, 1).b(0);
  first_body.record(3).new_name("class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<float> >");
  first_body.w(static_cast<uint32_t>(interpolator.data.size())).raw(interpolator.data).count_block(4).f(0);
  // The second controller: the factory name by index 1, the interpolator and block by identity.
  Bytes second_body = Bytes().controller(true, false, 1, 0, 1, 0, 1).b(0).record(3).record(4).f(0);
  Bytes stream = Bytes().w(2).record(2).new_name(alpha).w(static_cast<uint32_t>(first_body.data.size()));
  stream.raw(first_body.data);
  // Identities run on through nested records: 2 for the first controller, 3 and 4 inside it, so 5
  // here. Names are counted apart from them, and the controller's name was the first spelled out,
  // which makes it index 1.
  stream.record(5).w(1).w(static_cast<uint32_t>(second_body.data.size())).raw(second_body.data);

  Material material;
  std::stringbuf buffer(stream.data);
  io::IStream in(&buffer);
  material.g::ControlledObj::read(in);
  ASSERT_TRUE(in.good());
  ASSERT_EQ(material.controllers().size(), 2u);
  auto* a = dynamic_cast<MaterialAlphaController*>(material.controllers()[0].get());
  auto* b = dynamic_cast<MaterialAlphaController*>(material.controllers()[1].get());
  // Both casts are checked before either pointer is used below.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->interpolator().get(), b->interpolator().get());
  // The same object is not enough: with separate count blocks, each handle would count to zero by
  // itself and the interpolator would be destroyed twice.
  EXPECT_EQ(a->interpolator().refs(), b->interpolator().refs());
  // Two owners, the two controllers. The stream is still in scope, so this also shows that reading
  // leaves no extra share behind.
  EXPECT_EQ(a->interpolator().use_count(), 2);
  material.update(0.5f);
  // 0.25 comes from the shared curve; the fixed value of either controller would have left 0.
  EXPECT_EQ(material.alpha(), 0.25f);
}
