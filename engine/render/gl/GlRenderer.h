// The OpenGL 3.3 core (and GLES 3.0) renderer: draws a RenderFrame's plan into the current
// framebuffer: shadow depth pass (only when a caster or the light moved), opaque meshes instanced,
// transparent meshes back to front, billboards, then the UI canvases. Its quality tier is chosen
// from the context's renderer (RenderQuality): on a GPU the frame is drawn into a multisampled
// target and resolved into the window's framebuffer once at its end. World-space canvases draw right after the opaque meshes,
// depth-tested against them. Needs a current GL context (the platform's window makes one)
// for its whole life. GPU copies of meshes and textures are cached by id and re-uploaded when the
// CPU side's version moves; ones unused for a few hundred frames are freed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlShader.h"

namespace eng::gl {

class GlRenderer final : public Renderer {
public:
    // Builds the shaders for the context's dialect. Nothing, with the reason (a shader's file,
    // line and driver message, or the GL version found), when the context cannot serve.
    // `tier` overrides the one detected from GL_RENDERER (tests of the GPU look on llvmpipe).
    // With a `programCache` folder, linked programs are kept there for the next start
    // (GlProgramCache) where the driver can hand them out.
    static std::unique_ptr<GlRenderer> Create(std::string* error,
                                              std::optional<RenderTier> tier = std::nullopt,
                                              const std::filesystem::path& programCache = {});
    ~GlRenderer() override;

    std::string_view Name() const override { return "opengl"; }
    bool Render(const RenderFrame& frame) override;
    const RenderStats& LastStats() const override { return plan_.stats; }
    std::optional<Texture> ReadPixels() override;

    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 / llvmpipe (...); software tier: ...", for the log.
    const std::string& Description() const { return description_; }
    const RenderQuality& Quality() const { return quality_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::uint32_t version = 0;
        std::uint64_t lastFrame = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint32_t version = 0;
        std::uint64_t lastFrame = 0;
    };

    GlRenderer() = default;
    bool Init(std::string* error, std::optional<RenderTier> tier,
              const std::filesystem::path& programCache);
    // The multisampled target at the frame's size (made or resized here); false without one.
    bool BindFrameTarget(glm::ivec2 size);
    void ReleaseFrameTarget();
    GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture* texture);
    void EnsureQuadIndices(std::size_t quads);
    void DrawShadows();
    void DrawMeshes(const RenderFrame& frame, const std::vector<MeshBatch>& batches, bool transparent);
    void DrawBillboards(const RenderFrame& frame);
    // The frame's UI vertices into their buffer, once for both UI passes.
    void UploadUI();
    // The batches of world canvases (depth-tested against the scene) or of screen canvases.
    void DrawUI(bool world);
    void SetFrontFace(bool mirrored);
    void Evict();

    GlShader meshShader_, shadowShader_, uiShader_, particleShader_;
    GLuint instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint quadIbo_ = 0;
    std::size_t quadCapacity_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    int shadowSize_ = 2048;
    bool shadowMapDrawn_ = false;
    GLuint targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
    glm::ivec2 targetSize_{0};
    RenderQuality quality_;
    bool viewMirrored_ = false;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::uint64_t frame_ = 0;
    glm::ivec2 lastSize_{0};
    RenderPlan plan_;
    std::string description_;
};

}  // namespace eng::gl
