// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a frame the installed camera took (PNG or JPEG) for the frame check, and saying when
// the decoder met damage on the way: a cut-short or corrupt JPEG still decodes to a whole image,
// its missing part grey, and the decoder only warns. Corners clicked on that part mean nothing,
// so every front end says so.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

namespace kadrion::data {

struct FrameImage {
    QImage image;       // null when nothing could be read
    QString error;      // why not (Russian, without the file's name), when image is null
    QString damage;     // the decoder's own words when it read the frame with errors; empty: clean
};

// Reads the frame at path through openInputFile (a FIFO or a device is refused, not waited on)
// and decodes all of it, catching the image decoders' warnings meanwhile.
FrameImage readFrameImage(const QString& path);
// The same from a file already opened for reading.
FrameImage readFrameImage(QIODevice& device);

// "Кадр «name» прочитан с ошибками (...)": the line every front end shows for a damaged frame
// (shown language).
QString frameDamageText(const QString& path, const QString& damage);

}  // namespace kadrion::data
