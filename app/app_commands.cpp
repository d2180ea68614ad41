// SimulateFPS, SetWorldTimeRatio and WriteAutoStartCfg.
#include "app/app_commands.hpp"

#include "app/autostart_config.hpp"
#include "app/engine.hpp"
#include "platform/log.hpp"

namespace zy {

void RegisterAppCommands(ZyEngine& engine) {
  ZyCommandProcessor& commands = engine.Commands();

  // SimulateFPS(rate) turns the frame rate into the frame limiter's target period by integer
  // division, so 60 gives 16 ms and 30 gives 33 ms.
  commands.RegisterHandler(u"SimulateFPS", [&engine](const CommandCall& call) {
    if (!call.RequireArgs(1)) return;
    const int32_t rate = call.Int(0);
    // Zero and negative rates are logged and ignored, which also keeps the division below from
    // dividing by zero.
    if (rate <= 0) {
      LogLineNumber(u"SimulateFPS frame rate must be above 0:", rate);
      return;
    }
    engine.Timing().SetTargetFrameMs(1000 / static_cast<uint32_t>(rate));
  });

  commands.RegisterHandler(u"SetWorldTimeRatio", [&engine](const CommandCall& call) {
    if (!call.RequireArgs(1)) return;
    engine.Timing().SetTimeScale(static_cast<float>(call.Float(0)));
  });

  // The six arguments become, in order, the width, height, depth, escape-quits, fullscreen and
  // start-up-script value lines of the file.
  commands.RegisterHandler(u"WriteAutoStartCfg", [&engine](const CommandCall& call) {
    if (!call.RequireArgs(6)) return;
    std::array<std::u16string, 6> values;
    for (int i = 0; i < 6; ++i) values[i] = call.Arg(i);
    WriteAutoStartCfg(engine.UserFolder(), values);
  });
}

}  // namespace zy
