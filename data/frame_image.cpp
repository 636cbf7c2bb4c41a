// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_image.h"

#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QStringList>

#include "input_file.h"
#include "language.h"

namespace kadrion::data {

namespace {

// Qt's image plugins warn under these categories (e.g. "qt.gui.imageio.jpeg").
bool fromImageDecoder(const char* category)
{
    return category && QByteArrayView(category).startsWith("qt.gui.imageio");
}

// What the decoders say while one frame is read. Qt's handler and the logging filter are the
// process's own, so each is put back as it was; frames are read on the GUI thread only, and any
// other message is passed on unchanged.
class DecoderWarnings {
public:
    DecoderWarnings()
    {
        active_ = this;
        previousFilter_ = QLoggingCategory::installFilter(&filter);
        previousHandler_ = qInstallMessageHandler(&handler);
    }
    ~DecoderWarnings()
    {
        qInstallMessageHandler(previousHandler_);
        QLoggingCategory::installFilter(previousFilter_);
        active_ = nullptr;
    }
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;

    const QStringList& messages() const { return messages_; }

private:
    // Warnings a user switched off with QT_LOGGING_RULES would never reach the handler: for the
    // read, the decoders' warnings are on.
    static void filter(QLoggingCategory* category)
    {
        if (active_ && active_->previousFilter_)
            active_->previousFilter_(category);
        if (fromImageDecoder(category->categoryName()))
            category->setEnabled(QtWarningMsg, true);
    }
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (active_ && type == QtWarningMsg && fromImageDecoder(context.category)) {
            active_->messages_ << message.trimmed();
            return;
        }
        if (active_ && active_->previousHandler_)
            active_->previousHandler_(type, context, message);
    }

    static inline DecoderWarnings* active_ = nullptr;
    QLoggingCategory::CategoryFilter previousFilter_ = nullptr;
    QtMessageHandler previousHandler_ = nullptr;
    QStringList messages_;
};

}  // namespace

FrameImage readFrameImage(const QString& path)
{
    QFile file;
    QString why;
    if (!openInputFile(file, path, why))
        return FrameImage{QImage(), why, QString()};
    return readFrameImage(file);
}

FrameImage readFrameImage(QIODevice& device)
{
    FrameImage out;
    QImageReader reader(&device);
    QStringList warnings;
    {
        DecoderWarnings catcher;
        out.image = reader.read();
        warnings = catcher.messages();
    }
    if (out.image.isNull()) {
        out.error = reader.errorString();
        return out;
    }
    warnings.removeDuplicates();
    out.damage = warnings.join(QStringLiteral("; "));
    return out;
}

QString frameDamageText(const QString& path, const QString& damage)
{
    return i18n::translate("FrameImage", "Кадр «%1» прочитан с ошибками (%2): часть изображения может быть "
                                         "испорчена, углы на ней отмечать нельзя.")
        .arg(path, damage);
}

}  // namespace kadrion::data
