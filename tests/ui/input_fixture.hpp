// A small world for the input tests: entity and input commands on a
// command processor, a state manager on the headless device, the input
// system on a fake clock with a pointer that records what it is told, a
// fake settings list behind the menu lookup and the queued scripts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/pointer_control.hpp"
#include "render/gl/state_manager.hpp"
#include "scene/entity/entity_commands.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/records/visual_db.hpp"
#include "scene/world_gate.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"
#include "support/input_pointer.hpp"
#include "support/still_entity_context.hpp"
#include "ui/input/control_list_view.hpp"
#include "ui/input/input_system.hpp"

namespace zy {

// A text list of rows (label, key name, data) with a selection.
class FakeControlList : public ControlListView {
 public:
  struct Row {
    std::u16string label, key, data;
  };
  void Clear() override { rows.clear(); }
  void AddRow(std::u16string_view label, std::u16string_view key,
              std::u16string_view data) override {
    rows.push_back({std::u16string(label), std::u16string(key), std::u16string(data)});
  }
  int SelectedRow() const override { return selected; }
  std::u16string SelectedRowData() const override {
    return selected >= 0 && size_t(selected) < rows.size() ? rows[size_t(selected)].data : u"";
  }
  void SetKeyText(int row, std::u16string_view key) override {
    if (row >= 0 && size_t(row) < rows.size()) rows[size_t(row)].key = std::u16string(key);
  }
  void ClearSelection() override { selected = -1; }
  void SelectRow(int row) override { selected = row >= 0 && size_t(row) < rows.size() ? row : -1; }

  std::vector<Row> rows;
  int selected = -1;
};

class InputFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  InputFixture() {
    state.SetScreenSize(kWidth, kHeight);
    system = std::make_unique<InputSystem>(clock, std::make_unique<RecordingPointer>(pointerCalls),
                                           entities, state);
    RegisterEntityCommands(commands, StillEntityCommandContext(entities, visuals));
    InputCommandContext context;
    context.gate = &gate;
    context.findList = [this](std::u16string_view id) {
      ControlListLookup found;
      if (id == u"list") found = {true, 4, &list};
      if (id == u"button") found = {true, 2, nullptr};
      return found;
    };
    system->RegisterCommands(commands, std::move(context));
    system->Hooks().postScript = [this](std::u16string_view text) {
      posted.emplace_back(text);
    };
    Run(u"CreateEntity(e,21)");
  }

  void Run(std::u16string_view text) { commands.RunText(text); }
  ZyEntity* Entity(std::u16string_view name = u"e") { return entities.FindByName(name); }
  InputHandler& Input() { return system->Handler(); }
  // Key events between two ticks, then the tick.
  void Tick() { system->Tick(); }

  testing::CapturedLog log;
  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
  FakeClock clock{1000};
  ZyEntityWorld entities;
  ZyVisualDB visuals;
  WorldGate gate;
  ZyStateManager state{RenderDevice::Headless()};
  std::vector<std::string> pointerCalls;
  FakeControlList list;
  std::vector<std::u16string> posted;
  std::unique_ptr<InputSystem> system;
};

}  // namespace zy
