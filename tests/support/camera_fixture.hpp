// A small world for the camera tests: entity and camera commands on a
// command processor, the physics processor on a fake clock (stepped by
// hand, never started) with the camera update as its only hook, and the
// hand-over the update publishes to. The entity "e" (puid 21) does not
// move by itself.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.hpp"
#include "scene/camera_hand_over.hpp"
#include "scene/entity/entity_commands.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/records/visual_db.hpp"
#include "scene/world/world_data.hpp"
#include "script/command_processor.hpp"
#include "sim/camera/camera_commands.hpp"
#include "sim/camera/camera_set.hpp"
#include "sim/camera/camera_step.hpp"
#include "sim/physics_processor.hpp"
#include "support/captured_log.hpp"
#include "support/still_entity_context.hpp"

namespace zy {

// Step hooks that run only the camera update.
class CameraStepHooks : public PhysicsStepHooks {
 public:
  explicit CameraStepHooks(CameraStep& step) : m_step(step) {}
  void AfterStep(uint32_t clock_ms) override { m_step.Update(clock_ms); }

 private:
  CameraStep& m_step;
};


class CameraFixture : public ::testing::Test {
 protected:
  CameraFixture() {
    RegisterEntityCommands(commands, StillEntityCommandContext(entities, visuals));
    RegisterCameraCommands(commands, {&cameras, &gate});
    processor.SetStepHooks(&hooks);
    Run(u"CreateEntity(e,21)");
    Entity()->body.disabled = true;  // the tests place it themselves
  }
  ~CameraFixture() override { processor.SetStepHooks(nullptr); }

  void Run(std::u16string_view text) { commands.RunText(text); }
  ZyEntity* Entity(std::u16string_view name = u"e") { return entities.FindByName(name); }
  ZyCamera* Camera(std::u16string_view name = u"e") {
    ZyEntity* entity = Entity(name);
    return entity ? cameras.Find(*entity) : nullptr;
  }
  // One physics step at `clock_ms`, then what the main tick would take.
  CameraView StepAndTake(uint32_t clock_ms = 1000) {
    processor.Step(clock_ms);
    return handOver.Take();
  }

  testing::CapturedLog log;
  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
  ZyEntityWorld entities;
  ZyVisualDB visuals;
  ZyWorldData world;
  FakeClock clock{1000};
  WorldGate gate;
  ZyPhysicsProcessor processor{entities, world, gate, clock};
  ZyCameras cameras{entities};
  CameraHandOver handOver;
  CameraStep step{cameras, world, handOver};
  CameraStepHooks hooks{step};
};

}  // namespace zy
