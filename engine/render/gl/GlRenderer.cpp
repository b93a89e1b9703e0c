// OpenGL drawing of a frame plan.
// [SECTION] set-up  [SECTION] resources  [SECTION] passes  [SECTION] read-back
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/gl/GlProgramCache.h"
#include "engine/render/gl/GlShaders.h"

#if defined(__SANITIZE_ADDRESS__)
#define TBX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Compilers without __SANITIZE_ADDRESS__ are asked through __has_feature. The question sits in its
// own nested #if because a preprocessor that lacks __has_feature cannot parse the call, not even
// behind a defined() test on the same line.
#define TBX_LEAK_CHECKED 1
#endif
#endif
#ifdef TBX_LEAK_CHECKED
#include <dlfcn.h>
#endif

namespace eng::gl {
namespace {

#ifdef TBX_LEAK_CHECKED
// What the GL driver keeps until exit is reported by the leak checker, but the driver module is
// unloaded before that (eglTerminate closes it), so its frames have no names and no suppression
// in scripts/lsan.supp can match them. Sanitizer builds keep the module that holds the driver's
// vendor string loaded for the rest of the process; other builds leave the driver alone.
void KeepDriverLoadedForLeakReports() {
    Dl_info info{};
    const void* vendor = glGetString(GL_VENDOR);
    // dladdr finds the module whose mapped memory holds the vendor string; if the string lies on
    // the heap it finds none and nothing is done. RTLD_NOLOAD loads nothing new, it only reaches a
    // module already in the process, and RTLD_NODELETE then pins it, so the handle can be dropped.
    if (vendor && dladdr(vendor, &info) != 0 && info.dli_fname)
        (void)dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

// One interleaved vertex as it lies in a mesh's vertex buffer. MeshFor copies these structs to GL
// byte for byte and takes the stride and offsets from sizeof and offsetof, so a new field also
// needs its own attribute pointer there. With glm's default packed vectors it is 12 floats, 48
// bytes.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    glm::vec2 uv;
};

// Counted in rendered frames, not in time: about ten seconds at 60 frames a second, longer when
// the game runs slower.
constexpr std::uint64_t kEvictAfterFrames = 600;

// With a buffer bound, GL reads the pointer argument of attribute and draw calls as a byte offset
// into that buffer; this makes the cast in one place.
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

// [SECTION] set-up -----------------------------------------------------------------------------

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error, std::optional<RenderTier> tier,
                                               const std::filesystem::path& programCache) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    // On failure the half-built renderer is destroyed here, so its destructor runs after an Init
    // that stopped early. The GL names it deletes must therefore start at 0, which the glDelete
    // calls ignore.
    if (!renderer->Init(error, tier, programCache)) return nullptr;
    return renderer;
}

// Needs a current context. The order matters: the version check comes before anything is created,
// the quality is settled before the shaders and the shadow map that depend on it, and the programs
// are built before the buffers, so a failed compile leaves few objects behind.
bool GlRenderer::Init(std::string* error, std::optional<RenderTier> tier,
                      const std::filesystem::path& programCache) {
    const bool es = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    const char* vendorText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* rendererText = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    description_ = std::string(es ? "OpenGL ES " : "OpenGL ") + (vendorText ? vendorText : "?") + " / " +
                   (rendererText ? rendererText : "?");
    // epoxy gives the version as major times ten plus minor, so 3.3 is 33. The description is put
    // together before this test because the error text quotes it.
    if ((es && version < 30) || (!es && version < 33)) {
        if (error) *error = "OpenGL 3.3 or OpenGL ES 3.0 is needed; the context offers " + description_;
        return false;
    }
#ifdef TBX_LEAK_CHECKED
    KeepDriverLoadedForLeakReports();
#endif
    // DetectTier runs even when the caller names a tier; its answer is then dropped.
    quality_ = RenderQuality::ForTier(tier.value_or(RenderQuality::DetectTier(rendererText ? rendererText : "")));
    if (quality_.msaaSamples > 1) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // The wish is cut to what the context allows: 4 wanted and 2 offered gives 2. A limit of 1
        // or less gives 0, which BindFrameTarget takes as no multisampling.
        quality_.msaaSamples = maxSamples > 1 ? std::min(quality_.msaaSamples, int(maxSamples)) : 0;
    }
    shadowSize_ = quality_.shadowMapSize;
    description_ += "; " + quality_.Describe();
    const GlslDialect dialect = es ? GlslDialect::Es300 : GlslDialect::Desktop330;
    using S = GlShaderSources;
    // All four programs go to the driver before any result is asked for, so a driver with
    // parallel compilation works on them together instead of one after another.
    if (epoxy_has_gl_extension("GL_KHR_parallel_shader_compile")) glMaxShaderCompilerThreadsKHR(0xFFFFFFFFu);
    else if (epoxy_has_gl_extension("GL_ARB_parallel_shader_compile")) glMaxShaderCompilerThreadsARB(0xFFFFFFFFu);
    // The cache lives only until Init returns while the shaders are members, so no shader may use
    // the pointer after its Finish. It stays null when no folder is given or the context cannot
    // hand programs out.
    std::optional<GlProgramCache> cache;
    if (!programCache.empty() && GlProgramCache::Supported())
        cache.emplace(programCache, GlProgramCache::DriverIdentity());
    GlProgramCache* const cached = cache ? &*cache : nullptr;
    // The tap count is compiled into the shader as a constant; changing quality_.shadowTaps after
    // this point would not reach the program.
    meshShader_.Start("mesh", S::MeshVertex(), S::MeshFragment(), dialect,
                      "#define SHADOW_TAPS " + std::to_string(quality_.shadowTaps) + "\n", cached);
    shadowShader_.Start("shadow", S::ShadowVertex(), S::ShadowFragment(), dialect, {}, cached);
    uiShader_.Start("ui", S::UIVertex(), S::UIFragment(), dialect, {}, cached);
    particleShader_.Start("particle", S::ParticleVertex(), S::ParticleFragment(), dialect, {},
                          cached);
    const std::array<GlShader*, 4> programs{&meshShader_, &shadowShader_, &uiShader_,
                                            &particleShader_};
    bool built = true;
    int fromCache = 0;
    for (GlShader* shader : programs) {
        std::string why;
        // Finish stands first in the condition so that it runs for every program, even after one
        // has failed. Only the first failure's text goes to the caller.
        if (!shader->Finish(&why) && built) {
            built = false;
            if (error) *error = why;
        }
        fromCache += shader->FromCache();
    }
    if (!built) return false;
    if (cache)
        description_ += "; " + std::to_string(fromCache) + " of " +
                        std::to_string(programs.size()) + " programs from " + cache->Dir().string();

    // These are only names so far. The instance buffer gets its storage in Render and the quad
    // indices in EnsureQuadIndices, but the quad name must exist now because both vertex arrays
    // below record it.
    glGenBuffers(1, &instanceVbo_);
    glGenBuffers(1, &quadIbo_);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The index buffer binding is part of the vertex array's state, whereas the vertex buffer is
    // captured by each glVertexAttribPointer call. Both are tied to buffer names, so later uploads
    // may resize the storage without this set-up being repeated.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    const GLsizei uiStride = sizeof(UIBatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UIBatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UIBatchVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UIBatchVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UIBatchVertex, clip)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UIBatchVertex, textureSlot)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UIBatchVertex, depthW)));

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    const GLsizei pStride = sizeof(BillboardVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pStride, Offset(offsetof(BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, pStride, Offset(offsetof(BillboardVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pStride, Offset(offsetof(BillboardVertex, color)));
    glBindVertexArray(0);

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // The pixel type has to go with the depth format even though no pixels are passed: OpenGL ES
    // accepts only certain pairs, such as 16-bit depth with unsigned short and 24-bit depth with
    // unsigned int.
    const bool shallow = quality_.shadowDepthBits <= 16;
    glTexImage2D(GL_TEXTURE_2D, 0, shallow ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, shallow ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a comparison instead of a depth: lit when the reference is
    // less than or equal to the stored depth. With linear filtering the hardware can blend
    // neighbouring results, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are both switched off; desktop
    // GL may otherwise call the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("GlRenderer: the shadow map framebuffer is incomplete; drawing without shadows");
        glDeleteFramebuffers(1, &shadowFbo_);
        // A zero name is the sign for no shadows that Render and DrawMeshes test. The texture
        // itself is kept, so DrawMeshes can still bind a depth texture to the shadow sampler's
        // unit.
        shadowFbo_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// The context that made these objects must still be current. Deleting a vertex array does not
// delete the buffers it refers to, so each buffer is deleted by name as well.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowMap_);
    ReleaseFrameTarget();
}

// Makes the multisampled target bound for drawing and tells whether it did; on false the caller
// binds the window's framebuffer itself. The target is built at first use and rebuilt only when
// the size changes, so a steady window costs one bind a frame.
bool GlRenderer::BindFrameTarget(glm::ivec2 size) {
    if (quality_.msaaSamples <= 1) return false;
    if (targetFbo_ && targetSize_ == size) {
        glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
        return true;
    }
    ReleaseFrameTarget();
    glGenFramebuffers(1, &targetFbo_);
    glGenRenderbuffers(1, &targetColor_);
    glGenRenderbuffers(1, &targetDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, quality_.msaaSamples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, quality_.msaaSamples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("GlRenderer: the multisampled frame target is incomplete; drawing without multisampling");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ReleaseFrameTarget();
        // With the sample count at 0 the first test of this method turns later frames away, so the
        // allocation is not tried again and the warning appears once.
        quality_.msaaSamples = 0;
        return false;
    }
    targetSize_ = size;
    return true;
}

void GlRenderer::ReleaseFrameTarget() {
    if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
    if (targetColor_) glDeleteRenderbuffers(1, &targetColor_);
    if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_);
    // Zeroed names make a second call harmless: BindFrameTarget, its failure path and the
    // destructor all come through here, whether or not a target exists.
    targetFbo_ = targetColor_ = targetDepth_ = 0;
    targetSize_ = {0, 0};
}

// [SECTION] resources --------------------------------------------------------------------------

GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    // try_emplace either finds the mesh's entry or adds an empty one, and `added` tells which. The
    // frame stamp is renewed before the early return, since otherwise a mesh that never changes
    // would look unused to Evict.
    auto [it, added] = meshes_.try_emplace(mesh.Id());
    GpuMesh& g = it->second;
    g.lastFrame = frame_;
    if (!added && g.version == mesh.Version()) return g;
    if (added) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        // The vertex layout is recorded once, when the entry is new; a later version of the mesh
        // replaces only the buffers' contents.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
        // Attributes 4 to 8 advance once per instance instead of once per vertex. They are enabled
        // here without a pointer, so a caller must point them at its range of the instance buffer
        // before it draws.
        for (GLuint a = 4; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    } else {
        // Binding the vertex array brings back its index buffer, so the index upload below lands
        // in this mesh's own buffer. The vertex buffer is not part of that state and is bound
        // separately.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    std::vector<MeshVertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.positions[i];
        // Short or missing streams are filled up vertex by vertex: with 4 positions and 2 normals,
        // vertices 2 and 3 get the upward normal. Missing colours become white and missing uvs
        // zero, so the positions alone decide the vertex count.
        vertices[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        vertices[i].color = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
        vertices[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    g.version = mesh.Version();
    return g;
}

GLuint GlRenderer::TextureFor(const Texture* texture) {
    // Nothing to sample means the white texture, which leaves a colour multiplied by it unchanged.
    // It goes through the same table as the others, so callers always get a texture with an image
    // to bind.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) texture = Texture::White().get();
    auto [it, added] = textures_.try_emplace(texture->Id());
    GpuTexture& g = it->second;
    g.lastFrame = frame_;
    if (!added && g.version == texture->Version()) return g.id;
    // A changed texture (a glyph atlas that took new glyphs) gets new storage instead of being
    // written in place: the frame still drawing samples the old one, and writing into that makes
    // the upload wait for it (2.5 ms a glyph on llvmpipe, against 0.5 ms for a fresh texture).
    if (!added) glDeleteTextures(1, &g.id);
    glGenTextures(1, &g.id);
    // This binds to whichever texture unit is active and replaces what was there. Callers select
    // the unit for the texture before calling, which keeps the shadow map on unit 1 undisturbed.
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are tightly packed. Under GL's default alignment of 4, a one-byte coverage image 5
    // pixels wide would be read with 8 bytes a row and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 of our images is the top row; uploaded first it becomes t = 0, matching uv v = 0 = top.
    const bool coverage = texture->Format() == TextureFormat::Coverage8;
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0,
                 coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture->Pixels().data());
    // Filter, mipmaps and wrap are read only during an upload, so a change to them reaches GL
    // together with the texture's next version.
    const bool nearest = texture->filter == TextureFilter::Nearest;
    if (texture->mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = texture->Version();
    // The GPU holds it now; an image read from a file can be read again if it is ever needed.
    texture->ReleasePixels();
    return g.id;
}

void GlRenderer::EnsureQuadIndices(std::size_t quads) {
    // Every quad uses the same index pattern, so one buffer serves interface and billboards alike
    // and only ever grows.
    if (quads <= quadCapacity_) return;
    // At least doubling keeps rebuilds rare: a first call for 10 quads makes room for 1024, and a
    // later call for 1500 makes room for 2048.
    quadCapacity_ = std::max<std::size_t>(quads, std::max<std::size_t>(1024, quadCapacity_ * 2));
    std::vector<std::uint32_t> indices;
    indices.reserve(quadCapacity_ * 6);
    for (std::uint32_t q = 0; q < quadCapacity_; ++q) {
        const std::uint32_t b = q * 4;
        // Two triangles share the diagonal from the first corner to the third, so a quad's four
        // vertices must be given in order around its edge. Quad 1 starts at vertex 4 and yields 4,
        // 5, 6, 4, 6, 7.
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    // Binding an index buffer changes the vertex array that is bound; without this line the quad
    // indices could replace those of the mesh drawn last. Callers must therefore bind their own
    // vertex array after this call.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

void GlRenderer::Evict() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // An entry goes only when its age exceeds the limit. Render calls this every 120 frames,
        // so a mesh last used in frame 120 has age 600 and stays in frame 720, then goes in frame
        // 840. If it is drawn again later, MeshFor uploads it anew.
        if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// [SECTION] passes -----------------------------------------------------------------------------

bool GlRenderer::Render(const RenderFrame& frame) {
    // The counter moves first, because MeshFor and TextureFor stamp what they touch with it and
    // Evict measures ages against it at the end of the frame.
    ++frame_;
    plan_.Build(frame);
    // A minimised window may report a size of 0; one pixel keeps the viewport and the multisampled
    // storage valid.
    lastSize_ = glm::max(frame.size, glm::ivec2(1));
    // A camera looking along +z mirrors the view; triangles then wind the other way on screen.
    viewMirrored_ = glm::determinant(glm::mat3(frame.camera.view)) < 0.0f;

    // Every instance of the frame in one buffer; each batch points its attributes at its range.
    std::size_t instances = 0;
    for (const auto* list : {&plan_.opaque, &plan_.transparent})
        for (const auto& b : *list) instances += b.instances.size();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (instances > instanceCapacity_) {
        instanceCapacity_ = std::max(instances, instanceCapacity_ * 2);
    }
    // Fresh storage is asked for each frame, even at an unchanged size, so the driver need not
    // wait for draws still reading last frame's instances.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(InstanceData)), nullptr, GL_STREAM_DRAW);
    std::size_t offset = 0;
    for (const auto* list : {&plan_.opaque, &plan_.transparent})
        for (const auto& b : *list) {
            // Opaque batches first, then transparent ones, each in list order. DrawShadows and
            // DrawMeshes find their ranges again by adding up the same counts, so this order must
            // match theirs.
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset * sizeof(InstanceData)),
                            GLsizeiptr(b.instances.size() * sizeof(InstanceData)), b.instances.data());
            offset += b.instances.size();
        }

    // The map keeps what it was last drawn with until a caster or the light moves.
    if (plan_.shadows && shadowFbo_ && (plan_.shadowsChanged || !shadowMapDrawn_)) {
        // The shadow pass reads the instance buffer just filled, and it changes framebuffer,
        // viewport and depth function, so it stands between the upload and the set-up of the main
        // target. Until the map has been drawn once, it is drawn even if the plan reports no
        // change.
        DrawShadows();
        shadowMapDrawn_ = true;
    }

    const bool multisampled = BindFrameTarget(lastSize_);
    if (!multisampled) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, lastSize_.x, lastSize_.y);
    // glClear obeys the write masks; a depth mask left off would leave the old depth in place.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::vec4& clear = frame.camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);

    // Both DrawUI calls below draw from this one upload.
    UploadUI();
    DrawMeshes(frame, plan_.opaque, false);
    // Interface panels in the world sit on opaque things and are hidden by those in front.
    DrawUI(true);
    DrawMeshes(frame, plan_.transparent, true);
    DrawBillboards(frame);
    DrawUI(false);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    if (multisampled) {
        // The one resolve of the frame, into the window's framebuffer that is presented and read.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Resolving a multisampled framebuffer requires source and destination rectangles of the
        // same size, which holds because the target was made for lastSize_. Depth is not copied,
        // as nothing after this tests against it.
        glBlitFramebuffer(0, 0, lastSize_.x, lastSize_.y, 0, 0, lastSize_.x, lastSize_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (frame_ % 120 == 0) Evict();
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) Log::Warning("GlRenderer: GL error 0x" + std::to_string(err) + " in frame " + std::to_string(frame_));
    return true;
}

// Two mirrorings cancel out: a mirrored instance in a mirrored view winds counter-clockwise again.
// Only when exactly one of the two is mirrored does the front face become clockwise.
void GlRenderer::SetFrontFace(bool mirrored) { glFrontFace(mirrored != viewMirrored_ ? GL_CW : GL_CCW); }

void GlRenderer::DrawShadows() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces: thin parts (drawer fronts, shelves) cast from either side, and the offset keeps
    // lit faces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shadowShader_.Use();
    glUniformMatrix4fv(shadowShader_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(plan_.lightViewProjection));
    std::size_t offset = 0;
    for (const auto& b : plan_.opaque) {
        // The range's start is taken and the offset moved on before the test below, so batches
        // that cast nothing still count. With batches of 5, 3 and 2 instances and the second one
        // skipped, the third correctly starts at 8.
        const std::size_t first = offset;
        offset += b.instances.size();
        if (!b.castShadows) continue;
        GpuMesh& g = MeshFor(*b.mesh);
        glBindVertexArray(g.vao);
        // MeshFor leaves the mesh's own vertex buffer bound after an upload, and
        // glVertexAttribPointer captures whatever is bound, so the instance buffer has to be bound
        // after it. The loop below expects the four vec4s of attributes 4 to 7 at the start of
        // InstanceData.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  Offset(first * sizeof(InstanceData) + c * sizeof(glm::vec4)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(first * sizeof(InstanceData) + offsetof(InstanceData, color)));
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.range.indexCount), GL_UNSIGNED_INT,
                                Offset(b.range.firstIndex * sizeof(std::uint32_t)), GLsizei(b.instances.size()));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::DrawMeshes(const RenderFrame& frame, const std::vector<MeshBatch>& batches, bool transparent) {
    if (batches.empty()) return;
    meshShader_.Use();
    const glm::mat4 viewProj = frame.camera.projection * frame.camera.view;
    glUniformMatrix4fv(meshShader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(meshShader_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(plan_.lightViewProjection));
    const LightSetup& light = frame.light;
    const glm::vec3 dir = glm::normalize(light.direction);
    glUniform3fv(meshShader_.Uniform("uLightDir"), 1, glm::value_ptr(dir));
    const glm::vec3 lightColor = light.color * light.intensity;
    glUniform3fv(meshShader_.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(meshShader_.Uniform("uSky"), 1, glm::value_ptr(light.skyColor));
    glUniform3fv(meshShader_.Uniform("uGround"), 1, glm::value_ptr(light.groundColor));
    glUniform1f(meshShader_.Uniform("uShadowStrength"), light.shadowStrength);
    glUniform3fv(meshShader_.Uniform("uCameraPos"), 1, glm::value_ptr(frame.camera.position));
    // The same test as in Render, so the shader reads the map only when there is a framebuffer to
    // have drawn it.
    const bool shadows = plan_.shadows && shadowFbo_;
    glUniform1i(meshShader_.Uniform("uHasShadows"), shadows ? 1 : 0);
    glUniform2f(meshShader_.Uniform("uShadowTexel"), 1.0f / float(shadowSize_), 1.0f / float(shadowSize_));
    glUniform1i(meshShader_.Uniform("uTexture"), 0);
    glUniform1i(meshShader_.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    // Bound even when shadows are off: the sampler is still part of the program, and samplers of
    // different types may not share a unit.
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);

    if (transparent) {
        glEnable(GL_BLEND);
        // Transparent surfaces are tested against the opaque depth but leave none of their own, so
        // one does not cut out another drawn after it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // Instances of the transparent list follow the opaque ones in the instance buffer.
    std::size_t offset = 0;
    // With 12 opaque instances in the frame, the first transparent batch starts at instance 12.
    if (transparent)
        for (const auto& b : plan_.opaque) offset += b.instances.size();
    const Material* lastMaterial = nullptr;
    for (const auto& b : batches) {
        const std::size_t first = offset;
        offset += b.instances.size();
        const Material& m = *b.material;
        // Neighbouring batches with the same material object skip all of this, uniforms, texture
        // and blending included. The comparison is by address, so equal but separate materials are
        // set up again.
        if (&m != lastMaterial) {
            lastMaterial = &m;
            glUniform1i(meshShader_.Uniform("uLit"), m.shader == kShaderUnlit ? 0 : 1);
            glUniform1f(meshShader_.Uniform("uGloss"), std::clamp(m.GetFloat("_Glossiness", 0.15f), 0.0f, 1.0f));
            glUniform4fv(meshShader_.Uniform("uTexST"), 1, glm::value_ptr(m.textureTransform));
            glBindTexture(GL_TEXTURE_2D, TextureFor(m.texture.get()));
            if (m.doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            if (transparent) {
                // Additive adds the source times its alpha to what is there. The other case weighs
                // alpha separately: a source alpha of 0.5 over a solid 1.0 gives 0.5 + 1.0 * 0.5 =
                // 1.0, where the colour factors would have left 0.75.
                if (m.blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        // Set for each batch and not with the material, since one material can be shared by
        // mirrored and unmirrored batches.
        SetFrontFace(b.mirrored);
        GpuMesh& g = MeshFor(*b.mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  Offset(first * sizeof(InstanceData) + c * sizeof(glm::vec4)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(first * sizeof(InstanceData) + offsetof(InstanceData, color)));
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.range.indexCount), GL_UNSIGNED_INT,
                                Offset(b.range.firstIndex * sizeof(std::uint32_t)), GLsizei(b.instances.size()));
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawBillboards(const RenderFrame& frame) {
    if (plan_.billboardDraws.empty()) return;
    // Comes before the vertex array is bound below, because growing the indices unbinds it. Four
    // vertices make a quad, so 40 vertices need 10.
    EnsureQuadIndices(plan_.billboardVertices.size() / 4);
    particleShader_.Use();
    const glm::mat4 viewProj = frame.camera.projection * frame.camera.view;
    glUniformMatrix4fv(particleShader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(particleShader_.Uniform("uTexture"), 0);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(plan_.billboardVertices.size() * sizeof(BillboardVertex)),
                 plan_.billboardVertices.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& d : plan_.billboardDraws) {
        if (d.blend == BillboardBlend::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(particleShader_.Uniform("uHasTexture"), d.texture ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(d.texture));
        // The shared indices are absolute, so a draw starting at quad 10 begins at index 60, byte
        // 240, and reaches vertex 40 without a base vertex.
        glDrawElements(GL_TRIANGLES, GLsizei(d.quadCount * 6), GL_UNSIGNED_INT,
                       Offset(std::size_t(d.firstQuad) * 6 * sizeof(std::uint32_t)));
    }
    glDepthMask(GL_TRUE);
}

void GlRenderer::UploadUI() {
    if (plan_.uiBatches.empty()) return;
    EnsureQuadIndices(plan_.uiVertices.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(plan_.uiVertices.size() * sizeof(UIBatchVertex)), plan_.uiVertices.data(),
                 GL_STREAM_DRAW);
}

void GlRenderer::DrawUI(bool world) {
    const auto wanted = [world](const UIBatch& b) { return b.world == world; };
    // The pass is left before any state changes when no batch belongs to it; Render calls this
    // twice a frame, for panels in the world and for the screen.
    if (std::none_of(plan_.uiBatches.begin(), plan_.uiBatches.end(), wanted)) return;
    uiShader_.Use();
    glUniform2f(uiShader_.Uniform("uScreen"), float(lastSize_.x), float(lastSize_.y));
    for (int i = 0; i < kUITextureSlots; ++i) {
        const std::string name = "uTex" + std::to_string(i);
        // Sampler i reads texture unit i, the unit the batch loop below binds b.textures[i] to.
        glUniform1i(uiShader_.Uniform(name.c_str()), i);
    }
    glBindVertexArray(uiVao_);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (world) {
        // Tested, never written: a panel's own layers paint in order, and the offset keeps a
        // panel laid flat on a surface from flickering against it.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the panel's depth towards the viewer, the opposite of the offset in
        // DrawShadows.
        glPolygonOffset(-1.0f, -4.0f);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    const GLint coverageSlots = uiShader_.Uniform("uCoverage");
    for (const auto& b : plan_.uiBatches) {
        if (!wanted(b)) continue;
        // A coverage texture samples as (c, 0, 0, 1); the shader reads it as white with alpha c.
        std::array<GLfloat, kUITextureSlots> coverage{};
        for (int i = 0; i < kUITextureSlots; ++i) {
            // Slots past the batch's count become null, which TextureFor turns into white, so no
            // sampler is left with a texture from an earlier batch.
            const Texture* texture = i < b.textureCount ? b.textures[i] : nullptr;
            coverage[std::size_t(i)] = texture && texture->Format() == TextureFormat::Coverage8 ? 1.0f : 0.0f;
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, TextureFor(texture));
        }
        glUniform1fv(coverageSlots, kUITextureSlots, coverage.data());
        glDrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_INT,
                       Offset(std::size_t(b.firstQuad) * 6 * sizeof(std::uint32_t)));
    }
    // Other passes expect unit 0 to be active and depth testing and writing to be on, so both
    // variants restore the same state here.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// [SECTION] read-back --------------------------------------------------------------------------

std::optional<Texture> GlRenderer::ReadPixels() {
    if (lastSize_.x <= 0 || lastSize_.y <= 0) return std::nullopt;
    std::vector<std::uint8_t> rows(std::size_t(lastSize_.x) * lastSize_.y * 4);
    // The window's framebuffer holds the resolved picture; glReadPixels cannot read a multisampled
    // one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, lastSize_.x, lastSize_.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    Texture image(lastSize_.x, lastSize_.y);
    // GL returns the bottom row first; images keep the top row first.
    std::vector<std::uint8_t> flipped(rows.size());
    const std::size_t stride = std::size_t(lastSize_.x) * 4;
    // With 3 rows, image row 0 takes GL row 2, row 1 stays, and row 2 takes GL row 0.
    for (int y = 0; y < lastSize_.y; ++y)
        std::memcpy(&flipped[std::size_t(y) * stride], &rows[std::size_t(lastSize_.y - 1 - y) * stride], stride);
    // The window's alpha is not part of the picture.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    image.Blit(flipped.data(), lastSize_.x, lastSize_.y, 0, 0);
    return image;
}

}  // namespace eng::gl
