// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify_options.h"

#include <QFile>
#include <QRegularExpression>

#include "check_data.h"
#include "frame_image.h"
#include "input_file.h"
#include "language.h"
#include "plate_pose.h"

namespace kadrion::cli {

std::vector<QCommandLineOption> verifyOptionList()
{
    return {
        QCommandLineOption(QStringLiteral("verify-corners"),
                           i18n::translate("CliVerifyOptions", "Проверка по кадру: углы номера в пикселях кадра «x1,y1;x2,y2;x3,y3;x4,y4» "
                                          "(левый верхний, правый верхний, правый нижний, левый нижний)."),
                           QStringLiteral("CORNERS")),
        QCommandLineOption(QStringLiteral("verify-image"),
                           i18n::translate("CliVerifyOptions", "Кадр (PNG или JPEG), на котором отмечены углы: его размер пересчитывается к "
                                          "разрешению камеры."),
                           i18n::translate("CliVerifyOptions", "файл")),
        QCommandLineOption(QStringLiteral("image-size"),
                           i18n::translate("CliVerifyOptions", "Размер кадра с углами, «ШxВ», если он не равен разрешению камеры."),
                           QStringLiteral("WxH")),
    };
}

bool readVerifyOptions(const QCommandLineParser& parser, VerifyOptions& options, QString& error)
{
    const bool corners = parser.isSet(QStringLiteral("verify-corners"));
    const bool image = parser.isSet(QStringLiteral("verify-image"));
    const bool size = parser.isSet(QStringLiteral("image-size"));
    if (!corners && (image || size)) {
        error = i18n::translate("CliVerifyOptions", "%1 задаётся только вместе с --verify-corners")
                    .arg(image ? QStringLiteral("--verify-image") : QStringLiteral("--image-size"));
        return false;
    }
    if (image && size) {
        error = i18n::translate("CliVerifyOptions", "--verify-image и --image-size вместе не задаются: размер берётся из кадра");
        return false;
    }
    if (!corners)
        return true;
    const QString text = parser.value(QStringLiteral("verify-corners"));
    const CornerParse parsed = parseCorners(text.toStdString());
    if (!parsed.corners) {
        error = i18n::translate("CliVerifyOptions", "неверные углы --verify-corners «%1»: %2").arg(text, QString::fromStdString(parsed.error));
        return false;
    }
    options.corners = *parsed.corners;
    options.given = true;
    if (size) {
        const QString t = parser.value(QStringLiteral("image-size"));
        static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,6})\\s*[xXхХ×]\\s*(\\d{1,6})\\s*$"));
        const QRegularExpressionMatch m = form.match(t);
        const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (w < 1 || h < 1 || w > greatestImageSide || h > greatestImageSide) {
            error = i18n::translate("CliVerifyOptions", "неверный размер кадра --image-size %1 (нужно «ШxВ» в пикселях, например 1920x1080)")
                        .arg(t);
            return false;
        }
        options.imageWidth = w;
        options.imageRows = h;
    }
    if (image) {
        options.imageFile = parser.value(QStringLiteral("verify-image"));
        QString why;
        QFile file;
        if (!data::openInputFile(file, options.imageFile, why)) {
            error = i18n::translate("CliVerifyOptions", "кадр --verify-image «%1» не открыть: %2").arg(options.imageFile, why);
            return false;
        }
        // All of it, not just the header: a cut-short JPEG decodes with the decoder's warning only.
        const data::FrameImage read = data::readFrameImage(file);
        if (read.image.isNull() || read.image.width() < 1 || read.image.height() < 1) {
            error = i18n::translate("CliVerifyOptions", "кадр --verify-image «%1» не читается как PNG или JPEG").arg(options.imageFile);
            return false;
        }
        options.imageWidth = read.image.width();
        options.imageRows = read.image.height();
        options.imageDamage = read.damage;
    }
    return true;
}

QString frameWarning(const VerifyOptions& options)
{
    // The path and the decoder's words as a terminal may show them.
    return options.imageDamage.isEmpty() ? QString()
                                         : data::escapedText(data::frameDamageText(options.imageFile, options.imageDamage));
}

}  // namespace kadrion::cli
