// The floor of an idle globe: a bare OpenGL window that shows the day map on
// a sphere and turns it by a pixel at its centre at the pace the program's
// idle spin keeps, with nothing else on screen. frame-meter measures it as
// it measures Wayvista, so the two figures share a machine and a display.
// It holds and hands back memory as the program does (the program's own
// allocator settings), unless `--allocator plain` leaves the C library's
// defaults: a software renderer's allocations in every frame cost each
// setting differently, and only the first is a like-for-like floor.
//
//   globe-floor [--radius PIXELS] [--rows N] [--interval MS] [--map FILE]
//               [--allocator program|plain]
#include <QGuiApplication>
#include <QImageReader>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWindow>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "Wayvista/MemoryTuning.h"

namespace {

struct Options {
    double radius = 340; // the Earth's radius in a 1440 x 900 window of the program
    int rows = 48;       // the program's sphere at that size on software OpenGL
    int intervalMs = 141;
    QString map = QStringLiteral(WAYVISTA_DAY_MAP);
};

constexpr double cameraDistance = 3.3;

const char* const vertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexcoord;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalToView;
out vec2 vTexcoord;
out float vLight;
void main() {
    vec3 n = normalize(uNormalToView * aPosition);
    vLight = 0.3 + 0.9 * max(dot(n, normalize(vec3(-0.4, 0.5, 1.0))), 0.0);
    vTexcoord = aTexcoord;
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const fragmentShader = R"(#version 330 core
in vec2 vTexcoord;
in float vLight;
uniform sampler2D uMap;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uMap, vTexcoord).rgb * vLight, 1.0);
}
)";

class FloorWindow : public QOpenGLWindow, protected QOpenGLExtraFunctions {
  public:
    explicit FloorWindow(Options options) : m_options(std::move(options)) {
        m_timer.setInterval(m_options.intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // A pixel at the centre of the disc.
            m_turn += 1.0 / m_options.radius;
            update();
        });
    }

  protected:
    void initializeGL() override {
        initializeOpenGLFunctions();
        QImageReader reader(m_options.map);
        reader.setScaledSize(QSize(4096, 2048));
        const QImage map = reader.read().convertToFormat(QImage::Format_RGBA8888);
        if (map.isNull()) {
            std::fprintf(stderr, "globe-floor: cannot read %s\n", qPrintable(m_options.map));
            std::exit(1);
        }
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, map.width(), map.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     map.constBits());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        m_program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertexShader);
        m_program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentShader);
        if (!m_program.link()) {
            std::fprintf(stderr, "globe-floor: %s\n", qPrintable(m_program.log()));
            std::exit(1);
        }
        buildSphere();
        m_timer.start();
    }

    void paintGL() override {
        const qreal dpr = devicePixelRatio();
        const int width = int(this->width() * dpr), height = int(this->height() * dpr);
        glViewport(0, 0, width, height);
        glClearColor(0.008f, 0.012f, 0.035f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // The field of view that shows the unit sphere `radius` pixels wide.
        const double angular = std::asin(1 / cameraDistance);
        const double halfField = std::atan(std::tan(angular) * height / 2 / (m_options.radius * dpr));
        QMatrix4x4 projection;
        projection.perspective(float(2 * halfField * 180 / std::numbers::pi), float(width) / float(height), 0.05f, 10);
        QMatrix4x4 model;
        model.rotate(20, 1, 0, 0);
        model.rotate(float(m_turn * 180 / std::numbers::pi), 0, 1, 0);
        QMatrix4x4 view;
        view.translate(0, 0, float(-cameraDistance));
        m_program.bind();
        m_program.setUniformValue("uModelViewProjection", projection * view * model);
        m_program.setUniformValue("uNormalToView", (view * model).normalMatrix());
        m_program.setUniformValue("uMap", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        m_vao.bind();
        glDrawElements(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr);
    }

  private:
    void buildSphere() {
        const int rows = std::max(m_options.rows, 2), columns = rows * 2;
        std::vector<float> vertices;
        std::vector<unsigned> indices;
        for (int r = 0; r <= rows; ++r) {
            const double latitude = std::numbers::pi / 2 - std::numbers::pi * r / rows;
            for (int c = 0; c <= columns; ++c) {
                const double longitude = -std::numbers::pi + 2 * std::numbers::pi * c / columns;
                vertices.insert(vertices.end(),
                                {float(std::cos(latitude) * std::sin(longitude)), float(std::sin(latitude)),
                                 float(-std::cos(latitude) * std::cos(longitude)), float(c) / float(columns),
                                 float(r) / float(rows)});
            }
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const unsigned a = unsigned(r * (columns + 1) + c), b = a + unsigned(columns + 1);
                indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        m_indexCount = GLsizei(indices.size());
        m_vao.create();
        m_vao.bind();
        m_vertices.create();
        m_vertices.bind();
        m_vertices.allocate(vertices.data(), int(vertices.size() * sizeof(float)));
        m_indices.create();
        m_indices.bind();
        m_indices.allocate(indices.data(), int(indices.size() * sizeof(unsigned)));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
    }

    Options m_options;
    QTimer m_timer;
    double m_turn = 0;
    GLuint m_texture = 0;
    QOpenGLShaderProgram m_program;
    QOpenGLVertexArrayObject m_vao;
    QOpenGLBuffer m_vertices{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer m_indices{QOpenGLBuffer::IndexBuffer};
    GLsizei m_indexCount = 0;
};

// Whether the C library's own allocator settings were asked for.
bool plainAllocatorAsked(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--allocator") == 0 && std::strcmp(argv[i + 1], "plain") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // As the program does it: before anything allocates much or any other
    // thread runs.
    if (!plainAllocatorAsked(argc, argv))
        wayvista::memory::tuneAllocator();
    QGuiApplication app(argc, argv);
    Options options;
    const QStringList arguments = app.arguments();
    bool understood = arguments.size() % 2 == 1; // every option takes a value
    for (qsizetype i = 1; understood && i + 1 < arguments.size(); i += 2) {
        const QString& name = arguments[i];
        const QString& value = arguments[i + 1];
        if (name == QLatin1String("--radius"))
            options.radius = value.toDouble();
        else if (name == QLatin1String("--rows"))
            options.rows = value.toInt();
        else if (name == QLatin1String("--interval"))
            options.intervalMs = value.toInt();
        else if (name == QLatin1String("--map"))
            options.map = value;
        else if (name == QLatin1String("--allocator")) // chosen before the application was made
            understood = value == u"program" || value == u"plain";
        else
            understood = false;
    }
    if (!understood || !(options.radius > 0) || options.rows < 2 || options.intervalMs <= 0) {
        std::fprintf(stderr, "usage: globe-floor [--radius PIXELS] [--rows N] [--interval MS] [--map FILE] "
                             "[--allocator program|plain]\n");
        return 2;
    }
    FloorWindow window(options);
    window.resize(1440, 900);
    window.show();
    return app.exec();
}
