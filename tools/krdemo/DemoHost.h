// A host of the message client: loads the library by name, registers one listener object for all five
// listener kinds, drives the library's message loop, prints what happens, and sends the round trips asked for.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "intf/uKR_MsgClientIntf.h"
#include "platform/DynamicLibrary.h"
#include "tools/krdemo/DemoOptions.h"

namespace kr::demo {

class TDemoHost {
 public:
  // Throws kr::Exception (or the library's own errors) when the library cannot be loaded or refuses.
  TDemoHost(TDemoOptions aOptions, std::ostream& aOut);
  ~TDemoHost();

  // Runs until every round trip asked for has completed or the timeout passes. Returns the exit code and
  // prints why it stopped.
  int Run();

  // What the listener reports back.
  void StatusChanged();
  void MessageText(const std::u16string& aText);
  void Ping(IKR_MsgPing& aMsg);
  void DBLogin(IKR_MsgDBLogin& aMsg);
  void AppUpdate(IKR_MsgAppUpdate& aMsg);

 private:
  struct TExports;
  void Say(const std::string& aLine);
  void SendRequests();
  bool Done() const;
  bool OurReply(IKR_Msg& aMsg, const std::u16string& aRequest);
  std::string Pending() const;

  TDemoOptions FOptions;
  std::ostream& FOut;
  std::unique_ptr<platform::TDynamicLibrary> FLibrary;
  std::unique_ptr<TExports> FExports;
  TIntfPtr<IKR_MsgClient> FClient;
  TIntfPtr<IKR_MsgStatusListener> FListener;  // the one listener object, by its first interface
  bool FSent = false;
  bool FPingDone = false;
  bool FLoginDone = false;
  bool FUpdateDone = false;
  bool FPingFailed = false;
  bool FLoginFailed = false;
  bool FUpdateFailed = false;
  std::string FLastDirectory;
};

}  // namespace kr::demo
