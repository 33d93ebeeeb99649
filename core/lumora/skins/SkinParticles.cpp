/*
 * Joins the data folder and the element's "psi" value into the file name that load_particle_info
 * reads.
 */
#include "core/lumora/skins/ParticleInfo.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"

namespace zorel {
namespace lumora {

ParticleInfo Skin::particle_info(const std::string& element) {
  return load_particle_info(data_folder() + value(element, "psi", std::string()));
}

}  // namespace lumora
}  // namespace zorel
