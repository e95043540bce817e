#pragma once

#include "ui/scene/lightmaterial.h"

#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QRgb>
#include <QSize>
#include <QString>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QOpenGLShaderProgram;
class QOpenGLTexture;

namespace ui {

class CameraRig;
class Light;
class Mesh;
class Node;

// What a frame of a scene tree draws, taken from the tree at one moment: each visible shape's
// mesh, placement and material (a copy), the light and the camera. It holds nothing of the tree,
// so it may be drawn on another thread while the tree changes.
struct DrawList {
    struct Shape {
        std::shared_ptr<const Mesh> mesh;
        QMatrix4x4 transform; // the geometry's world transform
        bool lit = false;
        LightMaterial material;  // when lit
        QRgb color = 0xFFFF0000; // when not: a shape without a material shows opaque red
    };
    static DrawList of(const Node* root, const CameraRig& camera);

    bool hasRoot = false;
    std::vector<Shape> shapes;
    QMatrix4x4 view;
    QVector3D eye;
    QVector3D lightDirection{0, 0, 1};
    QVector3D lightColor; // black without a light
    // Every picture a material of the tree holds, hidden shapes' included: they may be shown
    // again.
    std::unordered_set<qint64> pictures;
};

// Draws a scene tree with OpenGL 2.1 / GLSL 1.20: per-vertex lighting by one directional
// light, flat colours, textures, depth test and back-face culling. It draws into whatever
// framebuffer is bound and leaves every piece of GL state it touches as it found it, so that a
// QPainter can go on drawing over the scene. Buffers are made once per mesh and textures once
// per picture, and a picture's texture is released once no material of the drawn tree holds
// the picture; initialize(), render() and cleanup() need the same current context, and
// cleanup() must have run before the renderer is destroyed.
class GlRenderer : protected QOpenGLFunctions
{
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void initialize();
    bool isInitialized() const { return m_initialized; }
    // Releases every GL object; the renderer may be initialized again afterwards.
    void cleanup();

    static constexpr QRgb backgroundColor() { return kBackground; }

    // Clears to the background and depth 1, then draws the tree under `root` (which may be
    // null) through the camera, in a viewport of `pixelSize` device pixels.
    void render(const Node* root, const CameraRig& camera, const QSize& pixelSize);
    // The same for a tree taken earlier.
    void render(const DrawList& scene, const QSize& pixelSize);

    // Whether this renderer's shader programs compile and link in the current context; when
    // not, `log` receives the compiler's or linker's messages.
    static bool shadersLink(QString* log = nullptr);

private:
    struct GpuMesh {
        std::shared_ptr<const Mesh> mesh; // keeps the key's address from being reused
        QOpenGLBuffer vertexBuffer{QOpenGLBuffer::VertexBuffer};
        QOpenGLBuffer indexBuffer{QOpenGLBuffer::IndexBuffer};
        GLsizei indexCount = 0;
    };
    // Where the programs' uniforms are, looked up once when they are linked.
    struct LitUniforms {
        int world = -1;
        int viewProjection = -1;
        int normalMatrix = -1;
        int lightDirection = -1;
        int lightColor = -1;
        int eye = -1;
        int diffuse = -1;
        int ambient = -1;
        int specular = -1;
        int emissive = -1;
        int shininess = -1;
        int opacity = -1;
        int textured = -1;
        int texture = -1;
    };
    struct FlatUniforms {
        int world = -1;
        int viewProjection = -1;
        int color = -1;
    };

    void drawShape(const DrawList::Shape& shape, const DrawList& scene, const QMatrix4x4& viewProjection);
    GpuMesh& gpuMesh(const std::shared_ptr<const Mesh>& mesh);
    QOpenGLTexture& texture(const QImage& image);
    // Releases the textures of pictures that no material of the scene holds any more.
    void releaseStaleTextures(const DrawList& scene);

    bool m_initialized = false;
    static constexpr QRgb kBackground = 0xFFFFFFFF;
    std::unique_ptr<QOpenGLShaderProgram> m_lit;
    LitUniforms m_litUniforms;
    std::unique_ptr<QOpenGLShaderProgram> m_flat;
    FlatUniforms m_flatUniforms;
    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::unordered_map<qint64, std::unique_ptr<QOpenGLTexture>> m_textures;
    // A texture was uploaded since the last look for stale ones.
    bool m_texturesAdded = false;
};

} // namespace ui
