/*
 * Turns SIGINT, SIGTERM and SIGHUP into one stored number that the run loops poll; a later signal
 * overwrites an earlier one.
 */
#include "app/stop_signal.hpp"

#include <csignal>
#include <initializer_list>

namespace mf {

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int signal) {
  gStop = signal;
}
}  // namespace

void InstallStopHandlers() {
  struct sigaction stop = {};
  stop.sa_handler = OnSignal;
  sigemptyset(&stop.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &stop, nullptr);
}

int StopSignal() {
  return gStop;
}

}  // namespace mf
