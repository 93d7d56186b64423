// Floor 1: the least any full-screen double-buffered GL window does per frame: clear colour and
// depth, swap. Whatever the saver costs above this is its scene and its framework.
#include <GL/gl.h>

#include "bench/floor_runner.h"

namespace {

class ClearOnly : public bench::FloorScene {
public:
    void Setup(const bench::FloorWindow& w) override {
        glViewport(0, 0, w.width, w.height);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
    }
    void DrawFrame(long) override { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
};

}  // namespace

int main(int argc, char** argv) {
    ClearOnly scene;
    return bench::RunFloor("floor_clear", argc, argv, scene);
}
