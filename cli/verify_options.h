// The calculator's frame-check options: the four corners of a plate clicked in a frame the
// installed camera took, and the frame's size (from the image file or typed) when it differs
// from the camera's resolution.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <vector>

#include "checks.h"

namespace kadrion::cli {

// Larger frames are no camera's.
inline constexpr int greatestImageSide = 100000;

struct VerifyOptions {
    std::vector<FramePixel> corners;    // top-left, top-right, bottom-right, bottom-left
    QString imageFile;                  // --verify-image: its size is read from the file
    int imageWidth = 0;                 // 0: the camera's own resolution
    int imageRows = 0;
    bool given = false;                 // --verify-corners: the outputs carry the frame check
};

// The options, in the order --help lists them.
std::vector<QCommandLineOption> verifyOptionList();

// Reads the options given from a parser that has verifyOptionList() added and has parsed. The
// image's size is read here (header only). False with a one-line Russian message naming the
// option and its text when a value is wrong, the image cannot be read, or --verify-image or
// --image-size comes without --verify-corners or together.
bool readVerifyOptions(const QCommandLineParser& parser, VerifyOptions& options, QString& error);

}  // namespace kadrion::cli
