// Playing, blending and posing the channels of one node.
#include "scene/animation/node_animation.hpp"

#include <algorithm>
#include <array>

#include "base/rotation.hpp"
#include "scene/animation/track_sample.hpp"
#include "scene/records/node.hpp"

namespace zy {
namespace {

// Weighted sums per track; a track's value is the mean over the channels
// that have it, so a channel without a track neither adds nor dilutes it.
struct TrackBlend {
  std::array<float, kAnimationTrackCount> sum{};
  std::array<float, kAnimationTrackCount> weight{};

  void Add(size_t track, float value, float w) {
    sum[track] += w * value;
    weight[track] += w;
  }
  bool Has(size_t track) const { return weight[track] > 0.0f; }
  float Value(size_t track, float otherwise) const {
    return Has(track) ? sum[track] / weight[track] : otherwise;
  }
  bool Any(size_t first, size_t count) const {
    for (size_t i = first; i < first + count; ++i) {
      if (Has(i)) return true;
    }
    return false;
  }
};

constexpr size_t kRotateFirst = static_cast<size_t>(AnimationTrack::kRotateX);
constexpr size_t kTranslateFirst = static_cast<size_t>(AnimationTrack::kTranslateX);
constexpr size_t kScaleFirst = static_cast<size_t>(AnimationTrack::kScaleX);
constexpr size_t kOpacityTrack = static_cast<size_t>(AnimationTrack::kOpacity);

Vector3 BlendedTriple(const TrackBlend& blend, size_t first, float otherwise) {
  return {blend.Value(first, otherwise), blend.Value(first + 1, otherwise),
          blend.Value(first + 2, otherwise)};
}

}  // namespace

Matrix4 ComposeLocalMatrix(Vector3 rotation, Vector3 translation, Vector3 scale) {
  Matrix4 m = kIdentityMatrix4;
  if (!(scale == Vector3{1.0f, 1.0f, 1.0f})) {
    m[0] = scale.x;
    m[5] = scale.y;
    m[10] = scale.z;
  }
  if (rotation.x != 0.0f) m = Multiply(m, RotationX(rotation.x));
  if (rotation.y != 0.0f) m = Multiply(m, RotationY(rotation.y));
  if (rotation.z != 0.0f) m = Multiply(m, RotationZ(rotation.z));
  if (!IsZero(translation)) m = Multiply(m, TranslationMatrix(translation));
  return m;
}

const PlayingChannel* ZyNodeAnimation::FindPlaying(std::u16string_view name) const {
  for (const PlayingChannel& playing : m_channels) {
    if (playing.channel && playing.channel->name == name) return &playing;
  }
  return nullptr;
}

bool ZyNodeAnimation::Play(const ZyNode& node, std::u16string_view name,
                           const PlayOptions& options) {
  const ZyAnimationChannel* channel = node.FindChannel(name);
  if (!channel) return false;
  for (PlayingChannel& playing : m_channels) {
    if (playing.channel == channel && playing.playing) {
      playing.Retarget(options.weight);
      return true;
    }
  }
  // Drops any entry left for this channel, such as one still fading out, so each channel appears
  // at most once and a replayed channel restarts from time zero.
  std::erase_if(m_channels, [&](const PlayingChannel& p) { return p.channel == channel; });
  if (!options.keepOthers) {
    // With a zero fade the others are dropped at once, and the loop below then has nothing to
    // fade.
    if (options.fadeMs == 0) m_channels.clear();
    for (PlayingChannel& other : m_channels) {
      // The length is set before FadeOut, so a channel that is already fading out keeps its fade
      // start but runs the rest of its fade at the new length.
      other.fadeMs = options.fadeMs;
      other.FadeOut();
    }
  }
  // The new entry starts at weight 0 and unstarted, so its start and fade times are taken at its
  // first Update and it fades from 0 up to options.weight.
  PlayingChannel added;
  added.channel = channel;
  added.targetWeight = options.weight;
  added.fadeMs = options.fadeMs;
  added.loop = options.loop;
  added.next = options.next;
  m_channels.push_back(std::move(added));
  return true;
}

// Weights from the fades; faded-out channels go; the rest share the blend
// (a lone channel plays at full weight).
void ZyNodeAnimation::UpdateWeights(uint32_t now_ms) {
  for (PlayingChannel& playing : m_channels) playing.Update(now_ms);
  // Only after Update has moved the weights, so a fade-out that ended this frame is removed before
  // the blend shares are summed.
  std::erase_if(m_channels, [](const PlayingChannel& p) { return p.FadedOut(); });
  float total = 0.0f;
  for (const PlayingChannel& playing : m_channels) total += playing.weight;
  // Shares sum to one: weights 0.6 and 0.2 give a total of 0.8 and f = 1.25, so the shares are
  // 0.75 and 0.25; a total of 0 leaves f at 1.
  const float f = (total > 0.0f && total != 1.0f) ? 1.0f / total : 1.0f;
  for (PlayingChannel& playing : m_channels) {
    // A lone channel gets 1 even halfway through its fade-in, so its pose shows in full at once.
    playing.blendWeight = m_channels.size() == 1 ? 1.0f : playing.weight * f;
  }
}

// A non-looping channel that has run out hands over to its follower.
void ZyNodeAnimation::StartFollowers(const ZyNode& node) {
  // Names are collected first because Play erases from and appends to m_channels, which would
  // break this loop.
  std::vector<std::u16string> due;
  for (PlayingChannel& playing : m_channels) {
    if (playing.loop || !playing.playing || playing.next.empty()) continue;
    // A channel without keys has length 0, so its follower is due on the first frame.
    if (playing.elapsedMs < ChannelLengthMs(*playing.channel)) continue;
    due.push_back(playing.next);
    // The ended channel stays in the list, so clearing `next` makes sure the follower is started
    // only once.
    playing.next.clear();
  }
  for (const std::u16string& name : due) {
    // Followers take the default options: weight 1, looping, default fade, and the others fading
    // out.
    PlayOptions options;
    Play(node, name, options);
  }
}

void ZyNodeAnimation::Animate(ZyNode& node, uint32_t now_ms) {
  UpdateWeights(now_ms);
  TrackBlend blend;
  for (const PlayingChannel& playing : m_channels) {
    // The negated test also skips a NaN weight.
    if (!(playing.blendWeight > 0.0f)) continue;
    for (size_t track = 0; track < kAnimationTrackCount; ++track) {
      // Each channel samples at its own elapsed time, and a track it lacks adds nothing, so other
      // channels alone decide that track.
      const std::optional<float> value =
          SampleTrack(playing.channel->tracks[track], playing.elapsedMs, playing.loop);
      if (value) blend.Add(track, *value, playing.blendWeight);
    }
  }
  // Runs after sampling, so a follower started here is first sampled on the next frame.
  StartFollowers(node);
  // Cleared every frame, so Opacity reports nothing once no channel has an opacity track.
  m_opacity.reset();
  if (blend.Has(kOpacityTrack)) m_opacity = blend.Value(kOpacityTrack, 1.0f);
  Matrix4 animated = node.BindMatrix();
  // When any transform track is animated, each component left unanimated takes 0 rotation, 0
  // translation or scale 1, not the bind pose value.
  if (blend.Any(0, kOpacityTrack)) {
    animated = ComposeLocalMatrix(BlendedTriple(blend, kRotateFirst, 0.0f),
                                  BlendedTriple(blend, kTranslateFirst, 0.0f),
                                  BlendedTriple(blend, kScaleFirst, 1.0f));
  }
  node.Frame().matrix = ApplyMatrixModifiers(animated);
}

// A TRANSFORM applies in the node's own space, before its animated pose.
Matrix4 ZyNodeAnimation::ApplyMatrixModifiers(Matrix4 animated) const {
  for (const ZyModifier& modifier : m_modifiers.Items()) {
    if (modifier.kind != kModifierTransform) continue;
    if (const auto* data = std::get_if<TransformModifierData>(&modifier.data)) {
      // Each modifier's matrix is multiplied in on the left of the result so far, in list order.
      animated = Multiply(data->matrix, animated);
    }
  }
  return animated;
}

std::optional<Rgba> ZyNodeAnimation::DiffuseTint() const {
  std::optional<Rgba> tint;
  for (const ZyModifier& modifier : m_modifiers.Items()) {
    const auto* data = std::get_if<DiffuseModifierData>(&modifier.data);
    if (modifier.kind != kModifierDiffuse || !data) continue;
    // The first diffuse modifier multiplies onto white. For example, (1, 0.5, 1, 1) and then (0.5,
    // 1, 1, 1) give (0.5, 0.5, 1, 1).
    Rgba product = tint.value_or(Rgba{1.0f, 1.0f, 1.0f, 1.0f});
    for (size_t i = 0; i < 4; ++i) product[i] *= data->rgba[i];
    tint = product;
  }
  // nullopt, not white, when no diffuse modifier is present, so callers can tell that there is no
  // tint.
  return tint;
}

}  // namespace zy
