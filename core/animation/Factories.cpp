/*
 * Builds one factory for every row of a fixed table that pairs a stored class name with a C++
 * type. register_factories walks the table, calls each row's maker with that row's name and keeps
 * the result in a holder that lives until exit; factory_names lists the names from the same table,
 * so the two cannot drift apart. Controller.cpp calls register_factories while its own globals are
 * initialised, so the code here must not rely on run-time initialisation at namespace scope: the
 * table holds plain pointers, and the holder and the name list are built on first use.
 */
#include "core/animation/Factories.h"

#include <memory>

#include "core/io/Factory.h"
#include "core/animation/Interpolators.h"
#include "core/animation/MethodControllers.h"
#include "core/animation/SceneTargets.h"
#include "core/animation/TextureAnimation.h"
#include "core/animation/TextureTransformationController.h"
#include "core/animation/VisibilityController.h"

namespace zorel {
namespace lumora {
namespace a3d {

namespace {

using g::DiscreteFloatKey;
using g::DiscreteInterpolator;
using g::DiscreteKey;
using g::LinearFloatKey;
using g::LinearInterpolator;
using g::LinearKey;

// One plain function per type, so that its address can sit in the table. It hands back a bare
// owning pointer that the caller must take over, as register_factories does with a unique_ptr.
template <typename T>
AbstractFactory* make(const char* name) {
  return new Factory<T>(name);
}

// Holds pointers only, so the table is constant data, ready before any initialiser runs. With a
// std::string name it would be built at run time, and a call from another source file's
// initialiser could come too early. Rows may share a maker: the three names of
// MaterialColorController give three factories of one type.
struct FactoryRow {
  // A string literal, valid for the whole run. Spaces count, and adjacent literals join with
  // nothing between them, so a name broken after "struct " must keep that trailing space.
  const char* name;
  // Takes the name as an argument because one maker can serve several rows.
  AbstractFactory* (*make)(const char* name);
};

// The names the streams carry, exactly as stored, in creation order: a class's own name
// first (the one it is written under), then the older and 64-bit forms of that name.
const FactoryRow factory_rows[] = {
    {"class zorel::lumora::a3d::Material", &make<Material>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<float> >", &make<LinearInterpolator<LinearKey<float>>>},
    {"class zorel::lumora::a3d::MeshMorph", &make<MeshMorph>},
    {"class zorel::lumora::a3d::TextureTransformationController", &make<TextureTransformationController>},
    {"class zorel::lumora::a3d::TextureAnimationController", &make<TextureAnimationController>},
    {"class zorel::lumora::a3d::TextureSequence", &make<TextureSequence>},
    {"class zorel::lumora::a3d::TextureSwitcher", &make<TextureSwitcher>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<class zorel::math::Vector3<float> > >",
     &make<LinearInterpolator<LinearKey<math::Vector3F>>>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<class zorel::math::Quaternion<float> > >",
     &make<LinearInterpolator<LinearKey<math::QuaternionF>>>},
    {"class zorel::lumora::a3d::DiscreteTextureTransformationController", &make<DiscreteTextureTransformationController>},
    {"class zorel::g::DiscreteInterpolator<struct zorel::g::DiscreteKey<class zorel::math::Vector3<float> > >",
     &make<DiscreteInterpolator<DiscreteKey<math::Vector3F>>>},
    {"class zorel::g::DiscreteInterpolator<struct zorel::g::DiscreteKey<class zorel::math::Quaternion<float> > >",
     &make<DiscreteInterpolator<DiscreteKey<math::QuaternionF>>>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearFloatKey>", &make<LinearInterpolator<LinearFloatKey>>},
    {"class zorel::lumora::a3d::Map", &make<Map>},
    {"class zorel::g::DiscreteInterpolator<struct zorel::g::DiscreteKey<class std::basic_string<char,struct "
     "std::char_traits<char>,class std::allocator<char> > > >",
     &make<DiscreteInterpolator<DiscreteKey<std::string>>>},
    {"class zorel::lumora::a3d::Camera", &make<Camera>},
    {"class zorel::g::DiscreteInterpolator<struct zorel::g::DiscreteFloatKey>", &make<DiscreteInterpolator<DiscreteFloatKey>>},
    {"class zorel::lumora::a3d::Fog", &make<Fog>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,struct zorel::lumora::a3d::RgbaF,{public: "
     "void __thiscall zorel::lumora::a3d::Material::set_diffuse_color(struct zorel::lumora::a3d::RgbaF),0}>",
     &make<MaterialColorController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,struct zorel::g::RgbaF,{public: void "
     "__thiscall zorel::lumora::a3d::Material::set_diffuse_color(struct zorel::g::RgbaF),0}>",
     &make<MaterialColorController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,struct zorel::lumora::a3d::RgbaF,{public: "
     "void __cdecl zorel::lumora::a3d::Material::set_diffuse_color(struct zorel::lumora::a3d::RgbaF) __ptr64,0}>",
     &make<MaterialColorController>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<struct zorel::lumora::a3d::RgbaF> >",
     &make<LinearInterpolator<LinearKey<RgbaF>>>},
    {"class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<struct zorel::g::RgbaF> >",
     &make<LinearInterpolator<LinearKey<RgbaF>>>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,struct zorel::lumora::a3d::RgbaF,{public: "
     "void __thiscall zorel::lumora::a3d::Fog::set_color(struct zorel::lumora::a3d::RgbaF),0}>",
     &make<FogColorController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,struct zorel::g::RgbaF,{public: void "
     "__thiscall zorel::lumora::a3d::Fog::set_color(struct zorel::g::RgbaF),0}>",
     &make<FogColorController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,struct zorel::lumora::a3d::RgbaF,{public: "
     "void __cdecl zorel::lumora::a3d::Fog::set_color(struct zorel::lumora::a3d::RgbaF) __ptr64,0}>",
     &make<FogColorController>},
    {"class zorel::lumora::a3d::VisibilityController", &make<VisibilityController>},
    {"class zorel::g::VisibilityController", &make<VisibilityController>},
    {"class zorel::lumora::a3d::DiscreteVisibilityController", &make<DiscreteVisibilityController>},
    {"class zorel::g::DiscreteVisibilityController", &make<DiscreteVisibilityController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::MeshMorph,float,{public: void __thiscall "
     "zorel::lumora::a3d::MeshMorph::set_morph_time(float),0}>",
     &make<MorphTimeController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::MeshMorph,float,{public: void __cdecl "
     "zorel::lumora::a3d::MeshMorph::set_morph_time(float) __ptr64,0}>",
     &make<MorphTimeController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,float,{public: void __thiscall "
     "zorel::lumora::a3d::Material::set_alpha(float),0}>",
     &make<MaterialAlphaController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Material,float,{public: void __cdecl "
     "zorel::lumora::a3d::Material::set_alpha(float) __ptr64,0}>",
     &make<MaterialAlphaController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,float,{public: void __thiscall "
     "zorel::lumora::a3d::Fog::set_density(float),0}>",
     &make<FogDensityController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,float,{public: void __cdecl "
     "zorel::lumora::a3d::Fog::set_density(float) __ptr64,0}>",
     &make<FogDensityController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Camera,float,{public: void __thiscall "
     "zorel::lumora::a3d::Camera::set_fov(float),0}>",
     &make<CameraFovController>},
    {"class zorel::g::MethodLinearController<class zorel::lumora::a3d::Camera,float,{public: void __cdecl "
     "zorel::lumora::a3d::Camera::set_fov(float) __ptr64,0}>",
     &make<CameraFovController>},
};

// Owns the factories and lets them go in the reverse order of their creation at exit.
class FactoryHolder {
 public:
  // Popping from the back fixes the order: the last factory made goes first. A vector's own
  // destructor promises no order for its elements.
  ~FactoryHolder() {
    while (!factories_.empty()) factories_.pop_back();
  }
  // Filled in table order, so index i belongs to row i and to entry i of factory_names.
  std::vector<std::unique_ptr<AbstractFactory>> factories_;
};

}  // namespace

void register_factories() {
  // Built on the first call, whichever source file's initialiser makes it; a holder at namespace
  // scope might be used before its constructor had run.
  static FactoryHolder holder;
  // The table has rows, so a filled holder marks an earlier call. Without this test a second call
  // would make another factory for every name.
  if (!holder.factories_.empty()) return;
  for (const FactoryRow& row : factory_rows) holder.factories_.emplace_back(row.make(row.name));
}

// Reads the table and not the holder, so the list is the same whether or not register_factories
// has run. A class appears once for each of its names.
const std::vector<std::string>& factory_names() {
  // The lambda runs on the first call only; later calls return the same vector.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const FactoryRow& row : factory_rows) all.emplace_back(row.name);
    return all;
  }();
  return names;
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
