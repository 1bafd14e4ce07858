#pragma once

namespace kr::broker {

// Waits until the process is asked to stop (SIGINT or SIGTERM) and returns the signal.
int WaitForStopSignal();

}  // namespace kr::broker
