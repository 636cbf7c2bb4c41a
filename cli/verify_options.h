// SPDX-License-Identifier: GPL-3.0-or-later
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
    QString imageDamage;                // the decoder's words when --verify-image was read with errors
    bool given = false;                 // --verify-corners: the outputs carry the frame check
};

// The options, in the order --help lists them.
std::vector<QCommandLineOption> verifyOptionList();

// Reads the options given from a parser that has verifyOptionList() added and has parsed. The
// image is read here, all of it (its size, and whether it was read with errors). False with a one-line Russian message naming the
// option and its text when a value is wrong, the image cannot be read, or --verify-image or
// --image-size comes without --verify-corners or together.
bool readVerifyOptions(const QCommandLineParser& parser, VerifyOptions& options, QString& error);

// The line the outputs carry when the frame was read with errors (shown language); empty for a
// clean frame or none.
QString frameWarning(const VerifyOptions& options);

}  // namespace kadrion::cli
