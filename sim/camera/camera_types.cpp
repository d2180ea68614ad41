// Camera-type keywords and the field-of-view test.
#include "sim/camera/camera_types.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "base/conversions.hpp"
#include "scene/records/upper_key.hpp"
#include "sim/camera/camera_record.hpp"

namespace zy {
namespace {

// Names are compared with the upper-cased text, so every entry here must be written in upper case
// or it can never match.
constexpr std::array<std::pair<const char16_t*, int32_t>, 9> kCameraTypeNames = {{
    {u"BASIC", kCameraBasic},
    {u"FLOATING", kCameraFloating},
    {u"MOUSECONTROLLED", kCameraMouseControlled},
    {u"WATCHSTATIC", kCameraWatchStatic},
    {u"FOLLOW", kCameraFollow},
    {u"FIRSTPERSON", kCameraFirstPerson},
    {u"NONE", kCameraNone},
    {u"ZOOMINHARD", kCameraZoomInHard},
    {u"ZOOMIN_INFLUENCE", kCameraZoomInInfluence},
}};

// True only for a non-empty text made of ASCII digits alone; a sign, a space or an empty text
// fails, so none of these reach the numeric conversion.
bool CameraTypeDigits(std::u16string_view text) {
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace

std::optional<int32_t> CameraTypeFromText(std::u16string_view text) {
  const std::u16string key = UpperKey(text);
  for (const auto& entry : kCameraTypeNames) {
    if (key == entry.first) return entry.second;
  }
  // Names win over numbers; a digit text of at most two characters, such as "03", is converted and
  // kept only when it lies between the BASIC and ZOOMIN_INFLUENCE ids.
  if (CameraTypeDigits(text) && text.size() <= 2) {
    const int32_t id = ToInt(text);
    if (id >= kCameraBasic && id <= kCameraZoomInInfluence) return id;
  }
  return std::nullopt;
}

bool UsableFieldOfView(float degrees) {
  return std::isfinite(degrees) && degrees > 0.0f && degrees < 180.0f;
}

}  // namespace zy
