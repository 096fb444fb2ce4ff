#include <sys/stat.h>
#include <unistd.h>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/kvadrik-swf/commands.h"

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: kvadrik-swf info FILE\n"
        "       kvadrik-swf render FILE [--frame N | --steps N] [--size WxH] [--trace] -o OUT.png\n"
        "       kvadrik-swf bench FILE [--size WxH]\n"
        "       kvadrik-swf audio FILE -o OUT.wav [--seconds N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The tool never shows a window; text drawing still wants a GUI application.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        std::string dir = "/tmp/kvadrik-runtime-" + std::to_string(getuid());
        mkdir(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
    }
    QGuiApplication app(argc, argv);
    if (argc < 3) return usage();
    std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    swftool::Options options;
    std::string error;
    if (!swftool::parseOptions(args, options, &error)) {
        std::fprintf(stderr, "kvadrik-swf: %s\n", error.c_str());
        return usage();
    }
    if (command == "info") return swftool::info(options);
    if (command == "render") return swftool::render(options);
    if (command == "bench") return swftool::bench(options);
    if (command == "audio") return swftool::audio(options);
    std::fprintf(stderr, "kvadrik-swf: unknown command \"%s\"\n", command.c_str());
    return usage();
}
