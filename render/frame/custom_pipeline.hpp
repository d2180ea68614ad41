// The custom render pipeline: the script's list of events, kept across
// frames until cleared, and the runner that turns each event into its step.
#pragma once

#include <vector>

#include "render/frame/frame_steps.hpp"
#include "render/frame/pipeline_event.hpp"

namespace zy {

// False when the event could not run (a render target that does not exist).
bool RunPipelineEvent(const PipelineEvent& event, FrameSteps& steps);

class CustomPipeline {
 public:
  virtual ~CustomPipeline() = default;

  void Add(PipelineEvent event) { m_events.push_back(std::move(event)); }
  void Clear() { m_events.clear(); }
  bool Empty() const { return m_events.empty(); }
  const std::vector<PipelineEvent>& Events() const { return m_events; }

  // The events in order; stops at the first that fails and returns false.
  bool Run(FrameSteps& steps) const;

 private:
  std::vector<PipelineEvent> m_events;
};

}  // namespace zy
