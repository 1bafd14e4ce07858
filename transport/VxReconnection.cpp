// The reconnection cycle: after the loss of an established connection, one attempt per interval on a timer
// of a hidden window, numbered from 1, until one succeeds, the limit is reached or the cycle is stopped.
//
//   state         Connected  MonConnectionLost  Challenge  TimerEnabled
//   Idle          no         -                  no         no
//   Connecting    no         no                 no         no
//   Connected     yes        yes                no         no
//   Waiting       no         -                  yes        yes
//   Reconnecting  no         no                 yes        no
#include "rtl/Exceptions.h"
#include "transport/VxRaise.h"
#include "transport/VxSocket.h"

namespace kr {

namespace {
constexpr unsigned kReconnectionTimerID = 1;
}

void TVxTCPClient::StartOrContinueReconnection() {
  if (MonConnectionLost && FAutoReconnect) {
    Reconnection.Challenge = true;
    Reconnection.Attempt = 0;
    if (!Reconnection.Handle) {
      Reconnection.Handle = std::make_unique<platform::TTimerWindow>([this](unsigned aTimerID) { ReconnectionTick(aTimerID); });
    }
  }
  if (!Reconnection.Challenge) return;
  if (FAutoReconnectAttempts != 0 && Reconnection.Attempt >= FAutoReconnectAttempts) {
    Reconnection.Challenge = false;  // the cycle ends quietly
    return;
  }
  ArmReconnectionTimer();
}

void TVxTCPClient::ArmReconnectionTimer() {
  if (FAutoReconnectInterval < 0) throw ERangeError();
  if (!Reconnection.Handle->SetTimer(kReconnectionTimerID, static_cast<std::uint32_t>(FAutoReconnectInterval))) {
    throw Exception("Failed to create internal reconnection timer");
  }
  Reconnection.TimerEnabled = true;
}

void TVxTCPClient::KillReconnectionTimer() {
  if (!Reconnection.TimerEnabled) return;
  if (!Reconnection.Handle->KillTimer(kReconnectionTimerID)) {
    throw Exception("Failed to destroy internal reconnection timer");
  }
  Reconnection.TimerEnabled = false;
}

void TVxTCPClient::StopReconnection() {
  KillReconnectionTimer();
  Reconnection.Challenge = false;
}

void TVxTCPClient::ReconnectionTick(unsigned aTimerID) {
  if (aTimerID != kReconnectionTimerID) return;
  KillReconnectionTimer();  // one tick per arming
  ++Reconnection.Attempt;
  if (OnReconnect) {
    bool cancel = false;
    auto socket = C;  // the closed connection
    vx::Raise(OnReconnect, this, *socket, Reconnection.Attempt, cancel);
    if (cancel) {
      Reconnection.Challenge = false;
      return;
    }
  }
  DoConnect();
}

}  // namespace kr
