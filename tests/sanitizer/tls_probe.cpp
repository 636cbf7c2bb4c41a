// SPDX-License-Identifier: GPL-3.0-or-later
// Writes and reads a JPEG through Qt's image plugin, which opens libjpeg (a library with
// thread-local storage) with dlopen, after a given number of small allocations: they move the
// place on the heap where glibc puts this thread's block of libjpeg's storage. Prints the
// block's offset in its page and returns normally, so that the leak check runs at exit.
// Usage: kadrion-tls-probe ALLOCATIONS [leak]   (leak: also loses one block, which the check must find)
#include <dlfcn.h>

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Held to the end: reachable, so never a leak.
void* padding[1024];
// Written, then dropped: its block is lost.
char* volatile lost = nullptr;

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 0;
    if (count < 0 || count > int(std::size(padding))) {
        std::fprintf(stderr, "kadrion-tls-probe: ALLOCATIONS from 0 to %zu\n", std::size(padding));
        return 2;
    }
    // The size of libjpeg's storage (8 bytes): the same allocator class as its block.
    for (int i = 0; i < count; ++i)
        padding[i] = std::malloc(8);

    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG")) {
        std::fprintf(stderr, "kadrion-tls-probe: Qt's JPEG plugin is missing\n");
        return 2;
    }
    QImage back;
    if (!back.loadFromData(buffer.data(), "JPG")) {
        std::fprintf(stderr, "kadrion-tls-probe: the JPEG did not read back\n");
        return 2;
    }

    void* library = dlopen("libjpeg.so.62", RTLD_NOW | RTLD_NOLOAD);
    void* block = nullptr;
    if (!library || dlinfo(library, RTLD_DI_TLS_DATA, &block) != 0 || !block) {
        std::fprintf(stderr, "kadrion-tls-probe: libjpeg's thread-local storage was not found\n");
        return 2;
    }
    dlclose(library);
    if (argc > 2 && std::string(argv[2]) == "leak") {
        lost = new char[64];
        lost = nullptr;
    }
    std::printf("%ju\n", std::uintmax_t(reinterpret_cast<std::uintptr_t>(block) % 4096));
    return 0;
}
