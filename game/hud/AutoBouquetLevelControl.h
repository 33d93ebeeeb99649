#pragma once
// The farm's automatic-bouquet level on the bouquets screen: the picture of the level with a
// bar filling towards the next one and a frame, or a completion picture once the last level
// is reached; its tooltip names the level and the flowers still missing.
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/ImageSpot.h"

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
class PropertyControlHolder;
}  // namespace lumora

namespace green_vale {

class AutoBouquetLevel;

// The tooltip text of a level with c flowers still missing to the next.
std::wstring auto_bouquet_tooltip_text(int level, int missing);

class AutoBouquetLevelControl : public lumora::Control {
 public:
  // Level pictures exist for the level indices 0 and 1.
  static constexpr int pictured_levels = 2;

  explicit AutoBouquetLevelControl(AutoBouquetLevel* level);
  ~AutoBouquetLevelControl() override;

  // Rebuilds the tooltip; called after every sale.
  void refresh();
  void on_draw(Nimb::Graphics* g) override;

  const std::wstring& tooltip_text() const { return tooltip_text_; }

 private:
  void build_level_(int index);

  AutoBouquetLevel* level_;  // not owned
  std::vector<std::shared_ptr<lumora::ImageSpot>> level_pictures_;
  std::vector<std::shared_ptr<lumora::ImageSpot>> progress_bars_;
  std::vector<std::shared_ptr<lumora::ImageSpot>> frames_;
  lumora::ImageSpot complete_;
  std::unique_ptr<lumora::PropertyControlHolder> rectangle_;
  std::vector<std::unique_ptr<lumora::LumoraPropertyHolder>> holders_;
  std::wstring tooltip_text_;
};

}  // namespace green_vale
}  // namespace zorel
