#pragma once
// The six method controllers of the scene: each passes its interpolated value to one setter.
#include "core/animation/LinearController.h"
#include "core/animation/SceneTargets.h"

namespace zorel {
namespace lumora {
namespace a3d {

using CameraFovController = g::MethodLinearController<Camera, float, &Camera::set_fov>;
using FogDensityController = g::MethodLinearController<Fog, float, &Fog::set_density>;
using FogColorController = g::MethodLinearController<Fog, RgbaF, &Fog::set_color>;
using MaterialAlphaController = g::MethodLinearController<Material, float, &Material::set_alpha>;
using MaterialColorController = g::MethodLinearController<Material, RgbaF, &Material::set_diffuse_color>;
using MorphTimeController = g::MethodLinearController<MeshMorph, float, &MeshMorph::set_morph_time>;

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
