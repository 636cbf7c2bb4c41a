// kadrion: the camera-installation calculator's window.
#include "kadrion_app.h"

int main(int argc, char** argv)
{
    kadrion::choosePlatform();
    kadrion::CKadrionApp app(argc, argv);
    return app.run();
}
