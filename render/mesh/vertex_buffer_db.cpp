// Buffer pair creation, filing, and deferred deletion.
#include "render/mesh/vertex_buffer_db.hpp"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/log.hpp"
#include "render/gl/gl_state_cache.hpp"

namespace zy {

// Pairs whose last handle went, waiting for the main thread. Handles keep
// it alive only weakly, so a handle that outlives the database frees
// nothing (its buffers went with the context).
class VertexBufferDB::ReleaseList {
 public:
  // Called from a handle's destructor, on any thread, hence the lock.
  void Add(const VertexBufferPair& pair) {
    std::lock_guard lock(m_mutex);
    m_pairs.push_back(pair);
    m_any = true;
  }
  // The flag lets the main thread's per-frame call skip the mutex entirely when nothing was
  // released; a pair added just after the check is picked up on the next call.
  std::vector<VertexBufferPair> Take() {
    if (!m_any.load()) return {};
    std::lock_guard lock(m_mutex);
    m_any = false;
    return std::move(m_pairs);
  }

 private:
  std::mutex m_mutex;
  std::vector<VertexBufferPair> m_pairs;
  std::atomic<bool> m_any{false};
};

namespace {

// The handle a mesh holds; its names are copied in at creation and never change.
class FiledPair : public MeshBufferPair {
 public:
  FiledPair(const VertexBufferPair& names, std::weak_ptr<VertexBufferDB::ReleaseList> list)
      : names(names), m_list(std::move(list)) {}
  ~FiledPair() override {
    // Once the database is gone the lock yields null and nothing is queued.
    if (auto list = m_list.lock()) list->Add(names);
  }
  const VertexBufferPair names;

 private:
  std::weak_ptr<VertexBufferDB::ReleaseList> m_list;
};

}  // namespace

VertexBufferDB::VertexBufferDB(GlApi& gl, GlStateCache& cache, const RenderCaps& caps)
    : m_gl(gl),
      m_cache(cache),
      m_caps(caps),
      m_table(kBuckets, {u"v_handle", u"i_handle"}),
      m_released(std::make_shared<ReleaseList>()) {}

VertexBufferDB::~VertexBufferDB() = default;

// Binds, uploads with GL_STATIC_DRAW, then binds 0 again, so the target is left with no buffer
// bound; a name of 0 from generation means failure and nothing is bound.
GLuint VertexBufferDB::GenerateAndFill(GLenum target, const void* data, size_t bytes) {
  GLuint buffer = 0;
  m_gl.GenBuffers(1, &buffer);
  if (buffer == 0) return 0;
  m_gl.BindBuffer(target, buffer);
  m_gl.BufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  m_gl.BindBuffer(target, 0);
  return buffer;
}

std::shared_ptr<MeshBufferPair> VertexBufferDB::Create(const void* vertices, size_t vertex_bytes,
                                                       const void* indices, size_t index_bytes) {
  if (!Available()) return nullptr;
  VertexBufferPair pair;
  pair.vertexBuffer = GenerateAndFill(GL_ARRAY_BUFFER, vertices, vertex_bytes);
  // The state cache is told that buffers are now unbound, since the upload replaced whatever
  // binding it had recorded.
  m_cache.NoteBuffersUnbound();
  if (pair.vertexBuffer == 0) {
    LogLine(u"sever error glGenBuffersARB VERTEXBUFFER Failed");
    return nullptr;
  }
  pair.indexBuffer = GenerateAndFill(GL_ELEMENT_ARRAY_BUFFER, indices, index_bytes);
  if (pair.indexBuffer == 0) {
    LogLine(u"sever error glGenBuffersARB INDECIE Failed");
    // The vertex buffer is freed again, so a failed index buffer leaves no half pair behind and
    // nothing is filed.
    m_gl.DeleteBuffers(1, &pair.vertexBuffer);
    return nullptr;
  }
  // Serials start at 1 and only grow, so every filed pair has its own nonzero serial.
  pair.serial = m_nextSerial++;
  // Filed under both names, so either the vertex or the index name finds it.
  m_table.Add(std::make_unique<VertexBufferPair>(pair), {pair.vertexBuffer, pair.indexBuffer});
  return std::make_shared<FiledPair>(pair, m_released);
}

VertexBufferPair VertexBufferDB::NamesOf(const MeshBufferPair* handle) {
  const auto* filed = dynamic_cast<const FiledPair*>(handle);
  return filed ? filed->names : VertexBufferPair{};
}

std::optional<VertexBufferPair> VertexBufferDB::FindByVertexBuffer(GLuint buffer) const {
  const VertexBufferPair* pair = m_table.Find(kVertexKey, buffer);
  return pair ? std::optional(*pair) : std::nullopt;
}

std::optional<VertexBufferPair> VertexBufferDB::FindByIndexBuffer(GLuint buffer) const {
  const VertexBufferPair* pair = m_table.Find(kIndexKey, buffer);
  return pair ? std::optional(*pair) : std::nullopt;
}

void VertexBufferDB::DeleteBuffers(const VertexBufferPair& pair) {
  // The state cache hears of the vertex name before both names are freed.
  m_cache.ForgetVertexBuffer(pair.vertexBuffer);
  const GLuint names[2] = {pair.vertexBuffer, pair.indexBuffer};
  m_gl.DeleteBuffers(2, names);
}

// A released pair that DeleteAll already took is no longer filed (or its
// names now belong to a newer pair): the serial keeps it from being
// deleted twice.
void VertexBufferDB::DeleteReleased() {
  for (const VertexBufferPair& released : m_released->Take()) {
    auto lock = m_table.Lock();
    const VertexBufferPair* filed = m_table.Find(kVertexKey, released.vertexBuffer);
    // E.g. a pair (7, 8) with serial 5 is released after DeleteAll already freed it, and Create
    // has since handed out name 7 again with serial 9: 5 differs from 9, so the new pair is left
    // alone.
    if (!filed || filed->serial != released.serial) continue;
    // Unfiled before its buffers are deleted, so a later lookup cannot return freed names.
    m_table.Take(filed);
    DeleteBuffers(released);
  }
}

void VertexBufferDB::DeleteAll() {
  auto lock = m_table.Lock();
  // Each pair is taken out of the table as its buffers go; handles released later find nothing
  // filed and DeleteReleased skips them.
  for (VertexBufferPair* pair : m_table.Items(kVertexKey)) DeleteBuffers(*m_table.Take(pair));
}

}  // namespace zy
