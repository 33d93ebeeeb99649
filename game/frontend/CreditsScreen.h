#pragma once
// The credits: the lines of the language file cross a black window, each pulled by a small
// walking bug, from the right and from the left in turn, five rows at a time; after the last
// line they begin again. A caption at the bottom tells how to leave; Escape leaves, and the
// screen then deletes itself and lets go of its cached pictures.
#include <memory>
#include <string>
#include <vector>

#include "core/Stopwatch.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/gui/StringSpot.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/screens/BasicScreen.h"

namespace zorel {
namespace lumora {
class TextSpotProp;
}

namespace green_vale {

class GameSession;

class CreditsScreen : public lumora::BasicScreen {
 public:
  static constexpr int max_chunks = 5;
  static constexpr int last_line_number = 10000;
  static constexpr float speed = 100.0f;  // pixels per second

  // One line under way with the bug that pulls it.
  class Chunk {
   public:
    // direction 0 enters at the right and walks left, 1 enters at the left and walks right.
    Chunk(int direction, const std::wstring& line, int row_y);
    void update(float dt);
    void draw(Nimb::Graphics* g);

    int direction() const { return direction_; }
    bool finished() const { return finished_; }
    float x() const { return x_; }
    float y() const { return y_; }
    lumora::TextSpot& text() { return text_; }
    lumora::AnimationSpot* bug() const { return bug_.get(); }

   private:
    math::Point2I bug_spot_position_() const;

    // Null when the bug's picture is missing: the text then moves alone.
    std::shared_ptr<lumora::AnimationSpot> bug_;
    lumora::TextSpot text_;
    int direction_;
    float x_;
    float y_;
    bool finished_ = false;
  };

  explicit CreditsScreen(GameSession* session);
  ~CreditsScreen() override;

  void on_disable() override;
  void on_calculate() override;
  void on_escape() override;
  void draw(Nimb::Graphics* g) override;

  void add_chunk(const std::wstring& line);
  bool all_chunks_finished() const;

  const std::vector<std::wstring>& lines() const { return lines_; }
  const std::vector<std::shared_ptr<Chunk>>& chunks() const { return chunks_; }
  int next_line() const { return next_line_; }
  lumora::StringSpot& back_text() { return back_text_; }

 private:
  GameSession* session_;
  float update_step_;
  Stopwatch spawn_watch_;
  int next_line_ = 0;
  std::vector<std::wstring> lines_;
  lumora::StringSpot back_text_;
  std::unique_ptr<lumora::TextSpotProp> publisher_text_;
  std::vector<std::shared_ptr<Chunk>> chunks_;
};

// Creates the credits, keeps them (deleting older ones) and pushes them over what is shown.
void show_credits(GameSession* session);
// Deletes the kept credits, if any.
void delete_credits();

}  // namespace green_vale
}  // namespace zorel
