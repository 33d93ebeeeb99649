/*
 * Saves and restores medals, completes a user's list with the kinds it lacks, and finds a medal by
 * name. A single record is framed by Medal::write and Medal::read, which call the kind's own field
 * hooks last; the list functions wrap these records as shared references. The name ties things
 * together: it is the lookup key, part of the text key, and what decides whether a kind is
 * missing.
 */
#include "game/progress/Medal.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/state/SavedClasses.h"
#include "game/state/SavedContainers.h"
#include "platform/Text.h"

namespace zorel {
namespace green_vale {

namespace {

// The same eleven kinds appear in the kinds table below; keep the two in step when a kind is
// added.
SavedClassFactory<FastReactionMedal> fast_reaction_factory(SavedClass::FastReactionMedal);
SavedClassFactory<DontHitVegetationMedal> dont_hit_factory(SavedClass::DontHitVegetationMedal);
SavedClassFactory<DontDieVegetationMedal> dont_die_factory(SavedClass::DontDieVegetationMedal);
SavedClassFactory<BugKillMedal> bug_kill_factory(SavedClass::BugKillMedal);
SavedClassFactory<TargetClicksMedal> target_clicks_factory(SavedClass::TargetClicksMedal);
SavedClassFactory<GameCompleteMedal> game_complete_factory(SavedClass::GameCompleteMedal);
SavedClassFactory<GameWinMedal> game_win_factory(SavedClass::GameWinMedal);
SavedClassFactory<BouqetMedal> bouqet_factory(SavedClass::BouqetMedal);
SavedClassFactory<TradeMedal> trade_factory(SavedClass::TradeMedal);
SavedClassFactory<GatherProductMedal> gather_product_factory(SavedClass::GatherProductMedal);
SavedClassFactory<DragonMedal> dragon_factory(SavedClass::DragonMedal);

template <typename Kind>
std::shared_ptr<Medal> make_medal() {
  return std::make_shared<Kind>();
}

// The fixed kind order in which a new list is filled.
struct KindEntry {
  // Must equal the name the kind's constructor sets: add_missing_medals searches by this one, and
  // a mismatch would append another medal at every call.
  const char* name;
  std::shared_ptr<Medal> (*make)();
};
const KindEntry kinds[] = {
    {"fast_reaction", make_medal<FastReactionMedal>},
    {"dont_hit_vegetation", make_medal<DontHitVegetationMedal>},
    {"target_clicks", make_medal<TargetClicksMedal>},
    {"game_complete", make_medal<GameCompleteMedal>},
    {"dont_die_vegetation", make_medal<DontDieVegetationMedal>},
    {"bug_kill", make_medal<BugKillMedal>},
    {"game_win", make_medal<GameWinMedal>},
    {"bouqet_medal", make_medal<BouqetMedal>},
    {"trade_medal", make_medal<TradeMedal>},
    {"gather_product", make_medal<GatherProductMedal>},
    {"dragon_medal", make_medal<DragonMedal>},
};

}  // namespace

void Medal::write(io::OStream& out) const {
  io::write_int32(out, int32_t{0});
  io::write_int32(out, int32_t{0});
  io::write_string(out, name_);
  io::write_int32(out, level_);
  io::write_bool(out, is_new_);
  write_fields_(out);
}

void Medal::read(io::IStream& in) {
  // Both version numbers land in the same variable and are not used; reading them moves the stream
  // on to the name.
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_int32(in, version);
  in.read_string(name_);
  io::read_int32(in, level_);
  io::read_bool(in, is_new_);
  read_fields_(in);
}

std::wstring Medal::description() const {
  // A bug_kill medal at level 2 asks for "root/medals/@bug_kill_2"; without a skin the key itself
  // is returned as the text.
  const std::string key = "root/medals/@" + name_ + "_" + std::to_string(level_);
  if (lumora::Skin* skin = lumora::skin()) return skin->text(key);
  return platform::Utf8ToWide(key);
}

void CountedMedal::write_fields_(io::OStream& out) const { io::write_int32(out, count_); }

void CountedMedal::read_fields_(io::IStream& in) { io::read_int32(in, count_); }

// The order, clicks and then the failed flag, must match read_fields_, since the record carries no
// field names.
void TargetClicksMedal::write_fields_(io::OStream& out) const {
  io::write_int32(out, clicks_);
  io::write_bool(out, failed_);
}

void TargetClicksMedal::read_fields_(io::IStream& in) {
  io::read_int32(in, clicks_);
  io::read_bool(in, failed_);
}

std::shared_ptr<Medal> find_medal(const MedalList& medals, const std::string& name) {
  for (const std::shared_ptr<Medal>& medal : medals)
    if (medal && medal->get_name() == name) return medal;
  return nullptr;
}

// Medals already present keep their place and progress, so a second call adds nothing.
void add_missing_medals(MedalList& medals) {
  for (const KindEntry& kind : kinds)
    if (!find_medal(medals, kind.name)) medals.push_back(kind.make());
}

void write_medals(io::OStream& out, const MedalList& medals) {
  io::write_int32(out, int32_t{0});
  io::write_int32(out, static_cast<int32_t>(medals.size()));
  for (const std::shared_ptr<Medal>& medal : medals) {
    // The count is already written at this point, so a list cut short here holds fewer medals than
    // it announces.
    if (!out.good()) break;
    io::write_ref(out, medal);
  }
}

void read_medals(io::IStream& in, MedalList& medals) {
  int32_t version = 0;
  io::read_int32(in, version);
  medals.clear();
  const int32_t count = io::read_container_count(in, io::ref_record_bytes);
  // No room is reserved ahead: from a stream that cannot tell its length, the count is
  // only a claim, and the list grows by the medals actually read.
  for (int32_t i = 0; i < count; ++i) {
    // The empty slot is added first and filled in place. If its read fails it stays in the list,
    // and find_medal passes over it when it is empty.
    medals.emplace_back();
    io::read_ref(in, medals.back());
    if (in.failed()) break;
  }
}

}  // namespace green_vale
}  // namespace zorel
