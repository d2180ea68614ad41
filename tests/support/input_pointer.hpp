// A system pointer for the input tests that records what it is told:
// "confine 1", "warp 110 300", "show 0".
#pragma once

#include <string>
#include <vector>

#include "platform/pointer_control.hpp"

namespace zy {

class RecordingPointer : public PointerControl {
 public:
  explicit RecordingPointer(std::vector<std::string>& calls) : m_calls(calls) {}
  void Confine(bool on) override { m_calls.push_back("confine " + std::to_string(on)); }
  void Warp(int x, int y) override {
    m_calls.push_back("warp " + std::to_string(x) + " " + std::to_string(y));
  }
  void Show(bool shown) override { m_calls.push_back("show " + std::to_string(shown)); }

 private:
  std::vector<std::string>& m_calls;
};

}  // namespace zy
