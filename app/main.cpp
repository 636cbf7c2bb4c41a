// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion: the camera-installation calculator's window.
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

#include "check_data.h"
#include "kadrion_app.h"
#include "language.h"
#include "start_options.h"

int main(int argc, char** argv)
{
    // Help, version and a slip need no window and no display: answered before Qt starts.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    auto print = [](const QString& answer) {
        const QByteArray text = answer.toUtf8();
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    };
    // The version line has no words to translate: it is answered without reading the settings.
    if (const std::optional<QString> answer = kadrion::startAnswer(arguments);
        answer && *answer == kadrion::windowVersionLine())
        return print(*answer);
    // The usage in the language the window would speak ("--lang en --help", or English kept).
    kadrion::i18n::setLanguage(kadrion::startLanguage(arguments));
    if (const std::optional<QString> answer = kadrion::startAnswer(arguments))
        return print(*answer);
    // A slip is refused before Qt starts: without a display, Qt would abort first.
    if (const QString problem = kadrion::unknownOptionMessage(kadrion::withoutQtOptions(arguments)); !problem.isEmpty()) {
        const QByteArray line = (QStringLiteral("kadrion: ")
                                 + kadrion::i18n::translate("kadrion::CKadrionApp", "%1 (см. kadrion --help)")
                                       .arg(kadrion::data::escapedText(problem))
                                 + QLatin1Char('\n'))
                                    .toUtf8();
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
        return kadrion::exitUsage;
    }
    kadrion::choosePlatform();
    kadrion::CKadrionApp app(argc, argv);
    return app.run();
}
