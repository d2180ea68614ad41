// A small world for the camera tests: entity and camera commands on a
// command processor, the physics processor on a fake clock (stepped by
// hand, never started) with the camera update as its only hook, and the
// hand-over the update publishes to. The entity "e" (puid 21) does not
// move by itself.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scene/camera_hand_over.hpp"
#include "sim/camera/camera_commands.hpp"
#include "sim/camera/camera_set.hpp"
#include "sim/camera/camera_step.hpp"
#include "sim/physics_processor.hpp"
#include "support/still_physics_world.hpp"

namespace zy {

// Step hooks that run only the camera update.
class CameraStepHooks : public PhysicsStepHooks {
 public:
  explicit CameraStepHooks(CameraStep& step) : m_step(step) {}
  void AfterStep(uint32_t clock_ms) override { m_step.Update(clock_ms); }

 private:
  CameraStep& m_step;
};

class CameraFixture : public ::testing::Test, protected StillPhysicsWorld {
 protected:
  CameraFixture() {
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

  ZyCameras cameras{entities};
  CameraHandOver handOver;
  CameraStep step{cameras, world, handOver};
  CameraStepHooks hooks{step};
};

}  // namespace zy
