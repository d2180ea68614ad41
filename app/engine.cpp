// Engine construction, initialisation, tick and shutdown.
#include "app/engine.hpp"

#include "app/app_commands.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"

namespace zy {

ZyEngine::ZyEngine(Clock& clock)
    : m_clock(clock), m_timing(clock.NowMs()), m_input(std::make_unique<InputLayer>()) {}

ZyEngine::~ZyEngine() { Shutdown(); }

bool ZyEngine::Initialize(GLSurface* surface, uint32_t depth, const EngineFolders& folders) {
  m_surface = surface;
  m_folders = folders;
  m_screen.depth = depth;
  if (surface) {
    m_screen.width = static_cast<uint32_t>(surface->ClientWidth());
    m_screen.height = static_cast<uint32_t>(surface->ClientHeight());
  }
  m_commands = std::make_unique<ZyCommandProcessor>(m_timing);
  m_commands->SetScriptFolder(folders.scripts);
  std::u16string user = folders.user;
  if (!user.empty() && !EndsWithSeparator(user)) user += u'/';
  m_commands->SetUserFolder(user);
  RegisterAppCommands(*this);
  LogLineNumber(u"Unicode character size:", static_cast<long long>(sizeof(char16_t)));
  return true;
}

void ZyEngine::Tick() {
  if (!m_commands) return;
  if (m_surface) ApplyClearColor(m_sceneClearColor);

  std::unique_lock<std::recursive_mutex> world_lock(m_worldLock);
  m_timing.AdvanceClocks(m_clock.NowMs());
  m_commands->ProcessPendingCommands(ZyCommandProcessor::kTickCommandLimit);
  m_input->Update();
  m_timing.CountFrame();
  RenderFrame(world_lock);
}

// Drawing starts only after the world lock is released, so the physics step
// can run while the frame is drawn.
void ZyEngine::RenderFrame(std::unique_lock<std::recursive_mutex>& world_lock) {
  world_lock.unlock();
  if (m_surface) DrawBasicFrame(*m_surface);
}

void ZyEngine::SetSupportedResolutions(std::vector<SupportedResolution> list) {
  std::lock_guard<std::mutex> lock(m_resolutionsLock);
  m_supportedResolutions = std::move(list);
}

std::vector<SupportedResolution> ZyEngine::SupportedResolutions() const {
  std::lock_guard<std::mutex> lock(m_resolutionsLock);
  return m_supportedResolutions;
}

void ZyEngine::Shutdown() {
  if (m_shutDown || !m_commands) return;
  m_shutDown = true;
  LogLine(u"Processing close scripts");
  if (!m_commands->CloseScript().empty()) m_commands->RunFirstCommand(m_commands->CloseScript());
  LogLine(u"deleting supported resolutions");
  SetSupportedResolutions({});
  LogLine(u"deleting m_commands");
  m_commands.reset();
  LogLine(u"delete complete");
}

}  // namespace zy
