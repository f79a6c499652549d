#pragma once
// The signals that stop the game in every mode (SIGINT, SIGTERM, SIGHUP): the handler only
// notes which came; each mode asks between frames and ends as a quit does, saving the store.
namespace mf {

/// Installs the handlers, without SA_RESTART: a script read from standard input that is
/// waiting for its next line gets its read interrupted, so the stop is seen at once.
void InstallStopHandlers();
/// The signal that asked the run to stop, 0 while none has.
int StopSignal();
inline bool StopRequested() {
  return StopSignal() != 0;
}

}  // namespace mf
