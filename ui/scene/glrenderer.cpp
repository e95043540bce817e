/*
 * Draws a scene in two stages: DrawList::of() flattens the node tree into shapes, light, camera
 * and picture keys, and render() turns that list into GL calls. render() initializes on first use,
 * saves the GL state, clears, and passes each shape to drawShape(), which fetches buffers and
 * textures from caches filled on demand. The caches are keyed by mesh address and by picture cache
 * key. Textures are pruned after a frame that uploaded one, while mesh buffers stay until
 * cleanup().
 */
#include "ui/scene/glrenderer.h"

#include "ui/scene/camerarig.h"
#include "ui/scene/colormaterial.h"
#include "ui/scene/light.h"
#include "ui/scene/lightmaterial.h"
#include "ui/scene/mesh.h"
#include "ui/scene/node.h"

#include <QImage>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QVector4D>

#include <array>
#include <cmath>
#include <vector>

#ifndef GL_MULTISAMPLE
// OpenGL ES 2 headers do not define this desktop GL name.
#define GL_MULTISAMPLE 0x809D
#endif

namespace ui {

namespace {

// These numbers tie three places together: the names bound in linkProgram(), the pointers set in
// drawShape() and the arrays that SavedGlState restores. They must run from 0 without gaps, as the
// loops count up to kAttributeCount.
enum Attribute : GLuint { PositionAttribute = 0, NormalAttribute = 1, TexCoordAttribute = 2 };
constexpr int kAttributeCount = 3;
// One vertex is 8 floats, 32 bytes: position at byte 0, normal at 12, texture coordinates at 24.
// gpuMesh() writes this layout and drawShape() reads it.
constexpr GLsizei kStride = 8 * sizeof(float);

// uLightDirection points the way the light travels, and e runs from the eye to the vertex, so both
// dot products are negated. With n = (0, 0, -1) and light and e both (0, 0, 1), nDotL is 1, h is
// (0, 0, 1) and the highlight is 1. The light direction is not normalized here, so its length
// would scale the diffuse term.
const char* const kLitVertexShader = R"(
#version 120
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec2 aTexCoord;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform vec3 uDiffuse;
uniform vec3 uAmbient;
uniform vec3 uSpecular;
uniform vec3 uEmissive;
uniform float uShininess;
varying vec4 vColor;
varying vec2 vTexCoord;
void main()
{
    vec4 world = uWorld * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    // Lit when the normal points toward where the light comes from.
    float nDotL = max(0.0, -dot(n, uLightDirection));
    float highlight = 0.0;
    if (nDotL > 0.0) {
        vec3 e = normalize(world.xyz - uEye);
        vec3 h = normalize(uLightDirection + e);
        highlight = pow(max(0.0, -dot(n, h)), uShininess);
    }
    // The light's colour scales the diffuse term only, not the highlight.
    vec3 c = uEmissive + uAmbient + uLightColor * nDotL * uDiffuse + highlight * uSpecular;
    vColor = vec4(clamp(c, 0.0, 1.0), 1.0);
    vTexCoord = aTexCoord;
    gl_Position = uViewProjection * world;
}
)";

// The texture multiplies the finished vertex colour, so it tints the highlight and the emissive
// part too. Opacity scales all four channels, not alpha alone.
const char* const kLitFragmentShader = R"(
#version 120
uniform sampler2D uTexture;
uniform float uTextured;
uniform float uOpacity;
varying vec4 vColor;
varying vec2 vTexCoord;
void main()
{
    vec4 c = vColor;
    if (uTextured > 0.5)
        c *= texture2D(uTexture, vTexCoord);
    gl_FragColor = c * uOpacity;
}
)";

const char* const kFlatVertexShader = R"(
#version 120
attribute vec3 aPosition;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
void main()
{
    gl_Position = uViewProjection * (uWorld * vec4(aPosition, 1.0));
}
)";

const char* const kFlatFragmentShader = R"(
#version 120
uniform vec4 uColor;
void main()
{
    gl_FragColor = uColor;
}
)";

// Drops the alpha: the lit shader sets its own alpha to 1.
QVector3D rgb(QRgb c) { return {qRed(c) / 255.0f, qGreen(c) / 255.0f, qBlue(c) / 255.0f}; }

QVector4D argb(QRgb c) { return {qRed(c) / 255.0f, qGreen(c) / 255.0f, qBlue(c) / 255.0f, qAlpha(c) / 255.0f}; }

// Every piece of state that drawing the scene changes, read before and put back after, so
// that QPainter finds the context as it left it (culling off, depth test off, its depth mask,
// blending, viewport, bindings).
class SavedGlState
{
public:
    // Needs a current context and resolved GL functions, since it queries at once. The object must
    // live in the scope that changes the state, and the functions object must outlive it.
    explicit SavedGlState(QOpenGLFunctions& gl)
        : m_gl(gl)
    {
        m_depthTest = gl.glIsEnabled(GL_DEPTH_TEST);
        m_cullFace = gl.glIsEnabled(GL_CULL_FACE);
        m_blend = gl.glIsEnabled(GL_BLEND);
        m_multisample = gl.glIsEnabled(GL_MULTISAMPLE);
        gl.glGetIntegerv(GL_VIEWPORT, m_viewport.data());
        gl.glGetBooleanv(GL_DEPTH_WRITEMASK, &m_depthMask);
        gl.glGetBooleanv(GL_COLOR_WRITEMASK, m_colorMask.data());
        gl.glGetIntegerv(GL_DEPTH_FUNC, &m_depthFunc);
        gl.glGetIntegerv(GL_CULL_FACE_MODE, &m_cullFaceMode);
        gl.glGetIntegerv(GL_FRONT_FACE, &m_frontFace);
        gl.glGetFloatv(GL_COLOR_CLEAR_VALUE, m_clearColor.data());
        gl.glGetFloatv(GL_DEPTH_CLEAR_VALUE, &m_clearDepth);
        gl.glGetIntegerv(GL_CURRENT_PROGRAM, &m_program);
        gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_arrayBuffer);
        gl.glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &m_elementBuffer);
        gl.glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_unpackAlignment);
        // The active unit is read before unit 0 is selected, because GL_TEXTURE_BINDING_2D answers
        // for the active unit only. Scene textures use unit 0, so that is the one binding to keep.
        gl.glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture0);
        for (int i = 0; i < kAttributeCount; ++i)
            gl.glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &m_attributeEnabled[size_t(i)]);
    }

    ~SavedGlState()
    {
        QOpenGLFunctions& gl = m_gl;
        for (int i = 0; i < kAttributeCount; ++i) {
            if (m_attributeEnabled[size_t(i)])
                gl.glEnableVertexAttribArray(GLuint(i));
            else
                gl.glDisableVertexAttribArray(GLuint(i));
        }
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, m_unpackAlignment);
        // Unit 0 must be active while its texture is bound back; only then can the earlier active
        // unit be selected again.
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D, GLuint(m_texture0));
        gl.glActiveTexture(GLenum(m_activeTexture));
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(m_elementBuffer));
        gl.glBindBuffer(GL_ARRAY_BUFFER, GLuint(m_arrayBuffer));
        gl.glUseProgram(GLuint(m_program));
        gl.glClearDepthf(m_clearDepth);
        gl.glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
        gl.glFrontFace(GLenum(m_frontFace));
        gl.glCullFace(GLenum(m_cullFaceMode));
        gl.glDepthFunc(GLenum(m_depthFunc));
        gl.glColorMask(m_colorMask[0], m_colorMask[1], m_colorMask[2], m_colorMask[3]);
        gl.glDepthMask(m_depthMask);
        gl.glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        setEnabled(GL_MULTISAMPLE, m_multisample);
        setEnabled(GL_BLEND, m_blend);
        setEnabled(GL_CULL_FACE, m_cullFace);
        setEnabled(GL_DEPTH_TEST, m_depthTest);
    }

    SavedGlState(const SavedGlState&) = delete;
    SavedGlState& operator=(const SavedGlState&) = delete;

private:
    // Restores in both directions: a capability that was off must be turned off again, not just
    // left alone.
    void setEnabled(GLenum cap, GLboolean on)
    {
        if (on)
            m_gl.glEnable(cap);
        else
            m_gl.glDisable(cap);
    }

    QOpenGLFunctions& m_gl;
    GLboolean m_depthTest = GL_FALSE;
    GLboolean m_cullFace = GL_FALSE;
    GLboolean m_blend = GL_FALSE;
    GLboolean m_multisample = GL_FALSE;
    std::array<GLint, 4> m_viewport{};
    GLboolean m_depthMask = GL_TRUE;
    std::array<GLboolean, 4> m_colorMask{};
    GLint m_depthFunc = GL_LESS;
    GLint m_cullFaceMode = GL_BACK;
    GLint m_frontFace = GL_CCW;
    std::array<GLfloat, 4> m_clearColor{};
    GLfloat m_clearDepth = 1;
    GLint m_program = 0;
    GLint m_arrayBuffer = 0;
    GLint m_elementBuffer = 0;
    GLint m_unpackAlignment = 4;
    GLint m_activeTexture = GL_TEXTURE0;
    GLint m_texture0 = 0;
    std::array<GLint, kAttributeCount> m_attributeEnabled{};
};

// A linked program, or null with the compiler's or linker's messages in `log`.
std::unique_ptr<QOpenGLShaderProgram> linkProgram(const char* vertex, const char* fragment, QString* log)
{
    auto program = std::make_unique<QOpenGLShaderProgram>();
    // A vertex shader that fails to compile stops the chain, so the log then holds its messages
    // and none from the fragment shader.
    const bool compiled = program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex)
        && program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment);
    // Attribute locations take effect at link time, so they are bound before link(). The flat
    // shader has no aNormal or aTexCoord; GL accepts bindings for names a program does not use.
    program->bindAttributeLocation("aPosition", PositionAttribute);
    program->bindAttributeLocation("aNormal", NormalAttribute);
    program->bindAttributeLocation("aTexCoord", TexCoordAttribute);
    if (compiled && program->link())
        return program;
    if (log)
        *log = program->log().trimmed();
    return nullptr;
}

// Never returns null. After a failure the result is an empty program whose isLinked() is false,
// which render() tests before drawing shapes.
std::unique_ptr<QOpenGLShaderProgram> makeProgram(const char* vertex, const char* fragment)
{
    QString log;
    auto program = linkProgram(vertex, fragment, &log);
    if (!program) {
        qWarning("GlRenderer: shader program does not link: %s", qPrintable(log));
        // Drawing with a program that did not link draws nothing, where a missing one would crash.
        program = std::make_unique<QOpenGLShaderProgram>();
    }
    return program;
}

} // namespace

GlRenderer::GlRenderer() = default;

// GL objects can only be released in their context: the owner calls cleanup() while it is
// current (on the context's aboutToBeDestroyed, or before destroying the renderer).
GlRenderer::~GlRenderer()
{
    // Q_ASSERT_X is compiled out of release builds, so the duty to call cleanup() first rests with
    // the owner there.
    Q_ASSERT_X(!m_initialized, "GlRenderer", "destroyed with its GL objects: cleanup() did not run");
}

void GlRenderer::initialize()
{
    if (m_initialized)
        return;
    // Resolves the GL entry points for the current context; no inherited gl function may be called
    // before it.
    initializeOpenGLFunctions();
    m_lit = makeProgram(kLitVertexShader, kLitFragmentShader);
    const QOpenGLShaderProgram& lit = *m_lit;
    // Locations belong to a linked program, so they are fetched anew at each initialization. For a
    // program that did not link they are -1, and render() returns before using them. Designated
    // initializers must keep the order in which the struct declares its fields.
    m_litUniforms = {
        .world = lit.uniformLocation("uWorld"),
        .viewProjection = lit.uniformLocation("uViewProjection"),
        .normalMatrix = lit.uniformLocation("uNormalMatrix"),
        .lightDirection = lit.uniformLocation("uLightDirection"),
        .lightColor = lit.uniformLocation("uLightColor"),
        .eye = lit.uniformLocation("uEye"),
        .diffuse = lit.uniformLocation("uDiffuse"),
        .ambient = lit.uniformLocation("uAmbient"),
        .specular = lit.uniformLocation("uSpecular"),
        .emissive = lit.uniformLocation("uEmissive"),
        .shininess = lit.uniformLocation("uShininess"),
        .opacity = lit.uniformLocation("uOpacity"),
        .textured = lit.uniformLocation("uTextured"),
        .texture = lit.uniformLocation("uTexture"),
    };
    m_flat = makeProgram(kFlatVertexShader, kFlatFragmentShader);
    const QOpenGLShaderProgram& flat = *m_flat;
    m_flatUniforms = {
        .world = flat.uniformLocation("uWorld"),
        .viewProjection = flat.uniformLocation("uViewProjection"),
        .color = flat.uniformLocation("uColor"),
    };
    m_initialized = true;
}

void GlRenderer::cleanup()
{
    // Makes a second call harmless, and a call before the first initialize() too.
    if (!m_initialized)
        return;
    // The buffers and textures release their GL objects as they go, in this current context.
    m_meshes.clear();
    m_textures.clear();
    m_lit.reset();
    m_flat.reset();
    m_initialized = false;
}

// Builds both programs just to test them and drops them at once, so the context must be current
// throughout. The flat pair is tried only if the lit pair links, so the log describes the first
// failure.
bool GlRenderer::shadersLink(QString* log)
{
    return linkProgram(kLitVertexShader, kLitFragmentShader, log)
        && linkProgram(kFlatVertexShader, kFlatFragmentShader, log);
}

namespace {

// Depth first, a node before its children: with several lights the first one met in that order is
// used and the rest are ignored. Visibility is not checked, so a hidden light still lights the
// scene.
const Light* findLight(const Node& node)
{
    if (node.kind() == Node::Kind::Light)
        return &static_cast<const Light&>(node);
    for (const auto& child : node.children()) {
        if (const Light* found = findLight(*child))
            return found;
    }
    return nullptr;
}

// Walks hidden nodes as well, unlike collectShapes(), so hiding a shape does not cost it its
// texture. The keys are the same cacheKey() values under which texture() stores its entries.
void collectPictures(const Node& node, std::unordered_set<qint64>& keys)
{
    if (const Material* material = node.material(); material && material->kind() == Material::Kind::Lit) {
        const QImage& picture = static_cast<const LightMaterial&>(*material).texture();
        if (!picture.isNull())
            keys.insert(picture.cacheKey());
    }
    for (const auto& child : node.children())
        collectPictures(*child, keys);
}

// Appends shapes in tree order, parents before children. The depth test, not this order, decides
// which surface is in front.
void collectShapes(const Node& node, const QMatrix4x4& parentWorld, std::vector<DrawList::Shape>& shapes)
{
    // Returning here skips the whole subtree: a visible child of a hidden node is not drawn.
    if (!node.isVisible())
        return;
    const QMatrix4x4 world = parentWorld * node.localTransform();
    if (node.geometry()) {
        DrawList::Shape& shape = shapes.emplace_back();
        shape.mesh = node.geometry();
        shape.transform = world;
        // The size scales this shape's own geometry only; children get the unscaled world. With a
        // local transform that moves by 1 along X and a size of 2 on each axis, a vertex at x =
        // 0.5 lands at x = 2, while a child's origin lands at x = 1.
        shape.transform.scale(node.size());
        const Material* material = node.material();
        // The kind decides the static_cast, so it must match the object's real class. With no
        // material, or one of another kind, the shape keeps its default flat colour.
        if (material && material->kind() == Material::Kind::Lit) {
            shape.lit = true;
            shape.material = static_cast<const LightMaterial&>(*material);
        } else if (material && material->kind() == Material::Kind::Color) {
            shape.color = static_cast<const ColorMaterial&>(*material).color();
        }
    }
    for (const auto& child : node.children())
        collectShapes(*child, world, shapes);
}

} // namespace

// Reads the live tree, so the tree must not change during the call. A null root still yields a
// view and an eye, but hasRoot stays false and render() only clears.
DrawList DrawList::of(const Node* root, const CameraRig& camera)
{
    DrawList scene;
    scene.view = camera.viewMatrix();
    scene.eye = camera.eye();
    if (!root)
        return scene;
    scene.hasRoot = true;
    if (const Light* light = findLight(*root)) {
        scene.lightDirection = light->direction();
        scene.lightColor = rgb(light->color());
    }
    collectShapes(*root, QMatrix4x4(), scene.shapes);
    collectPictures(*root, scene.pictures);
    return scene;
}

void GlRenderer::render(const Node* root, const CameraRig& camera, const QSize& pixelSize)
{
    render(DrawList::of(root, camera), pixelSize);
}

void GlRenderer::render(const DrawList& scene, const QSize& pixelSize)
{
    // Has to come before SavedGlState, which already calls GL through this object.
    if (!m_initialized)
        initialize();
    // Restores the state on every way out of this function, the early return below included.
    SavedGlState saved(*this);

    glViewport(0, 0, pixelSize.width(), pixelSize.height());
    // glClear obeys the colour and depth masks, so both are opened before it; with the depth mask
    // off, the old depth values would survive.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const QVector4D bg = argb(kBackground);
    glClearColor(bg.x(), bg.y(), bg.z(), bg.w());
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Tested after the clear, so an empty scene or a program that failed to link still shows the
    // background.
    if (!scene.hasRoot || !m_lit->isLinked() || !m_flat->isLinked())
        return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces run clockwise as seen, in the window's y-up coordinates as well.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glEnable(GL_MULTISAMPLE);
    // All three arrays stay enabled for both programs; the flat one reads only the position.
    for (GLuint i = 0; i < kAttributeCount; ++i)
        glEnableVertexAttribArray(i);
    glActiveTexture(GL_TEXTURE0);

    // Built once per frame for all shapes. The OpenGL form of the projection is the right one
    // here, as gl_Position expects depth from -w to w.
    const QMatrix4x4 viewProjection = CameraRig::glProjectionMatrix(QSizeF(pixelSize)) * scene.view;
    for (const DrawList::Shape& shape : scene.shapes)
        drawShape(shape, scene, viewProjection);
    // A texture can only go stale when a material's picture changes, and the new picture is
    // uploaded as it is first drawn: the scene is looked through after such a frame only.
    if (m_texturesAdded) {
        m_texturesAdded = false;
        releaseStaleTextures(scene);
    }
}

void GlRenderer::drawShape(const DrawList::Shape& shape, const DrawList& scene, const QMatrix4x4& viewProjection)
{
    // Uploads the mesh if this is its first use. An empty mesh gets an entry as well, with an
    // index count of 0, and is not drawn.
    GpuMesh& gpu = gpuMesh(shape.mesh);
    if (gpu.indexCount == 0)
        return;

    const QMatrix4x4& transform = shape.transform;
    if (shape.lit) {
        const LightMaterial& m = shape.material;
        const LitUniforms& u = m_litUniforms;
        QOpenGLShaderProgram& p = *m_lit;
        p.bind();
        p.setUniformValue(u.world, transform);
        p.setUniformValue(u.viewProjection, viewProjection);
        // The inverse transpose keeps normals perpendicular under uneven scaling. Scaled by (2, 1,
        // 1), the tangent (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes (0.5, 1,
        // 0): their dot product is still 0. The shader normalizes the result.
        p.setUniformValue(u.normalMatrix, transform.normalMatrix());
        p.setUniformValue(u.lightDirection, scene.lightDirection);
        p.setUniformValue(u.lightColor, scene.lightColor);
        p.setUniformValue(u.eye, scene.eye);
        p.setUniformValue(u.diffuse, rgb(m.diffuse()));
        p.setUniformValue(u.ambient, rgb(m.ambient()));
        p.setUniformValue(u.specular, rgb(m.specular()));
        p.setUniformValue(u.emissive, rgb(m.emissive()));
        p.setUniformValue(u.shininess, float(m.shininess()));
        p.setUniformValue(u.opacity, 1.0f);
        const bool textured = !m.texture().isNull();
        p.setUniformValue(u.textured, textured ? 1.0f : 0.0f);
        // The sampler takes the number of a texture unit, not a texture name: 0 matches the
        // GL_TEXTURE0 that render() made active.
        p.setUniformValue(u.texture, 0);
        // An untextured shape samples nothing: whatever texture is bound may stay.
        if (textured)
            texture(m.texture()).bind();
    } else {
        const FlatUniforms& u = m_flatUniforms;
        QOpenGLShaderProgram& p = *m_flat;
        p.bind();
        p.setUniformValue(u.world, transform);
        p.setUniformValue(u.viewProjection, viewProjection);
        p.setUniformValue(u.color, argb(shape.color));
    }

    // glVertexAttribPointer records the buffer bound at that moment, so the bind comes first and
    // the pointers are byte offsets into it.
    gpu.vertexBuffer.bind();
    glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glVertexAttribPointer(NormalAttribute, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribPointer(TexCoordAttribute, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    // With an index buffer bound, the null pointer in the draw call means offset 0 in that buffer.
    gpu.indexBuffer.bind();
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

// A mesh is uploaded once and found by its address afterwards, so later changes to its vertices
// would not reach the GPU. The returned reference stays valid as the map grows, since
// unordered_map does not move its elements.
GlRenderer::GpuMesh& GlRenderer::gpuMesh(const std::shared_ptr<const Mesh>& mesh)
{
    auto it = m_meshes.find(mesh.get());
    if (it != m_meshes.end())
        return it->second;

    std::vector<float> interleaved;
    interleaved.reserve(mesh->vertices().size() * 8);
    for (const Vertex& v : mesh->vertices()) {
        interleaved.insert(interleaved.end(),
                           {v.position.x(), v.position.y(), v.position.z(), v.normal.x(), v.normal.y(), v.normal.z(),
                            v.texCoord.x(), v.texCoord.y()});
    }
    GpuMesh& gpu = m_meshes[mesh.get()];
    gpu.mesh = mesh;
    // Written once, drawn every frame (QOpenGLBuffer's default usage is StaticDraw).
    gpu.vertexBuffer.create();
    gpu.vertexBuffer.bind();
    // Sizes are in bytes: 24 vertices make 192 floats, or 768 bytes.
    gpu.vertexBuffer.allocate(interleaved.data(), int(interleaved.size() * sizeof(float)));
    gpu.indexBuffer.create();
    gpu.indexBuffer.bind();
    // Indices are uploaded as 32-bit values, which drawShape() must match with GL_UNSIGNED_INT.
    gpu.indexBuffer.allocate(mesh->indices().data(), int(mesh->indices().size() * sizeof(quint32)));
    gpu.indexCount = GLsizei(mesh->indices().size());
    return gpu;
}

// QImage gives a changed picture a new cacheKey(), so an edited image misses the cache and is
// uploaded afresh, while copies sharing the same data find the same texture.
QOpenGLTexture& GlRenderer::texture(const QImage& image)
{
    auto it = m_textures.find(image.cacheKey());
    if (it != m_textures.end())
        return *it->second;
    // Rows go up in the order QImage holds them, top row first, so v = 0 is the top row; one
    // level, as the pictures are drawn near their own size.
    auto texture = std::make_unique<QOpenGLTexture>(image, QOpenGLTexture::DontGenerateMipMaps);
    // The minifying filter must not use mipmaps: with a single level the texture would be
    // incomplete and would not sample its picture.
    texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    // Repeating would let linear filtering blend in texels from the opposite edge along the
    // border.
    texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    // Tells render() to look for stale textures once all shapes of this frame are drawn.
    m_texturesAdded = true;
    return *m_textures.emplace(image.cacheKey(), std::move(texture)).first->second;
}

// Must run after the shapes are drawn, as it destroys textures and needs the context current. If a
// material's picture goes from key 7 to key 9, the frame uploads 9, the scene's set holds 9 but
// not 7, and 7 is erased here.
void GlRenderer::releaseStaleTextures(const DrawList& scene)
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // erase() returns the next entry, so the iterator is advanced by hand only when the entry
        // is kept.
        if (scene.pictures.count(it->first))
            ++it;
        else
            it = m_textures.erase(it);
    }
}

} // namespace ui
