// Visual instancing: copy the nodes, then rebuild the frame links by base
// name (instance nodes copy frame data only, never links).
#include "scene/entity/visual_instance.hpp"

namespace zy {

std::unique_ptr<ZyVisual> MakeVisualInstance(const ZyVisual& source) {
  auto instance = std::make_unique<ZyVisual>(source.Name());
  instance->SetKey(source.Key());
  instance->SetUid(source.Uid());
  instance->bounds = source.bounds;
  for (const auto& node : source.Nodes()) {
    std::unique_ptr<ZyNode> copy = node->MakeInstance();
    const std::u16string& base = copy->Frame().baseName;
    if (!base.empty()) {
      if (ZyNode* parent = instance->FindNode(base)) copy->Frame().LinkTo(parent->Frame());
    }
    instance->AppendNode(std::move(copy));
  }
  return instance;
}

}  // namespace zy
