// Qt's OpenGL modules for Windows in use: a QOpenGLWidget on the windows platform gets a
// context, clears its framebuffer to a colour and reads that colour back. Prints the OpenGL
// version and renderer. Exit status: 0 the colour came back, 1 no context, 2 another colour.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

const QColor drawn(51, 102, 153);

class ClearingWidget : public QOpenGLWidget, protected QOpenGLFunctions {
protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override
    {
        glClearColor(drawn.redF(), drawn.greenF(), drawn.blueF(), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ClearingWidget widget;
    widget.resize(64, 64);
    widget.show();
    int status = 1;
    QTimer::singleShot(500, &app, [&] {
        const QImage picture = widget.grabFramebuffer();
        if (!widget.context() || !widget.context()->isValid()) {
            std::fprintf(stderr, "opengl: no OpenGL context\n");
            app.quit();
            return;
        }
        widget.makeCurrent();
        auto *gl = widget.context()->functions();
        std::printf("opengl: OpenGL %s, %s\n",
                    reinterpret_cast<const char *>(gl->glGetString(GL_VERSION)),
                    reinterpret_cast<const char *>(gl->glGetString(GL_RENDERER)));
        widget.doneCurrent();
        const QColor read = picture.pixelColor(32, 32);
        std::printf("opengl: drew %s, read back %s\n", qPrintable(drawn.name()),
                    qPrintable(read.name()));
        const bool same = std::abs(read.red() - drawn.red()) <= 1 &&
                          std::abs(read.green() - drawn.green()) <= 1 &&
                          std::abs(read.blue() - drawn.blue()) <= 1;
        status = same ? 0 : 2;
        app.quit();
    });
    app.exec();
    return status;
}
