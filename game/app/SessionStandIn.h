#pragma once
// Stand-in for the game session until the session, profiles and saves are built: it only
// carries the application to the screens. The session's issue replaces it; its destruction
// will save the user and the autosave when the run went well.
namespace zorel {
namespace green_vale {

class App;

class SessionStandIn {
 public:
  explicit SessionStandIn(App& app) : app_(app) {}
  App& app() const { return app_; }
  // Nothing to save yet.
  void save_on_exit() {}

 private:
  App& app_;
};

}  // namespace green_vale
}  // namespace zorel
