// kadrion-calc: one recalculation pass from the command line, printed as text or JSON and,
// on request, drawn as the three views in PNG files.
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "check_data.h"
#include "check_report.h"
#include "checks.h"
#include "cli_options.h"
#include "recalc.h"
#include "qt_runtime_dir.h"
#include "render.h"
#include "report.h"

namespace {

constexpr int exitOk = 0;
constexpr int exitPassFailed = 1;
constexpr int exitUsage = 2;
constexpr int exitOutputFailed = 3;

void write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

void write(std::FILE* stream, const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

// The profiles and plate standards, one "id  name" line each.
QByteArray profileList(const kadrion::data::CheckData& data)
{
    QString out = QStringLiteral("Профили проверки установки:\n");
    for (const kadrion::RecognizerProfile& p : data.profiles)
        out += QStringLiteral("  %1  %2\n").arg(QString::fromStdString(p.id), QString::fromStdString(p.name));
    out += QStringLiteral("Стандарты номеров:\n");
    for (const kadrion::PlateStandard& p : data.plates)
        out += QStringLiteral("  %1  %2\n").arg(QString::fromStdString(p.id), QString::fromStdString(p.name));
    return out.toUtf8();
}

int usageError(const QString& message)
{
    write(stderr, (QStringLiteral("kadrion-calc: ") + message + QStringLiteral("\n\n")
                   + kadrion::cli::usageText())
                      .toUtf8());
    return exitUsage;
}

// Off-screen drawing needs no display; an explicit platform choice is left alone.
void chooseHeadlessPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const kadrion::cli::ParseOutcome parsed = kadrion::cli::parseCommandLine(arguments);
    if (!parsed.options)
        return usageError(parsed.error);
    const kadrion::cli::CalcOptions& options = *parsed.options;
    if (options.help) {
        write(stdout, kadrion::cli::usageText().toUtf8());
        return std::fflush(stdout) == 0 ? exitOk : exitOutputFailed;
    }

    // The application object sees only the program name: our options are parsed already and
    // none of them must be taken for one of Qt's own (-style, -platform, ...).
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    // Keeps the tool's stderr for its own messages; it outlives the application object.
    std::optional<kadrion::QtRuntimeDir> runtimeDir;
    std::unique_ptr<QCoreApplication> app;
    if (options.render.any()) {
        chooseHeadlessPlatform();
        runtimeDir.emplace();
        app = std::make_unique<QApplication>(qtArgc, qtArgv);
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    }

    // A profile file that cannot be read is named, and the run goes on without it.
    const kadrion::data::CheckData checkData = kadrion::data::loadCheckData(kadrion::data::userProfilesFolder());
    for (const kadrion::data::DataProblem& problem : checkData.problems)
        write(stderr, (QStringLiteral("kadrion-calc: ") + problem.text() + QLatin1Char('\n')).toUtf8());
    if (options.checks.listProfiles) {
        write(stdout, profileList(checkData));
        return std::fflush(stdout) == 0 ? exitOk : exitOutputFailed;
    }
    kadrion::CheckSettings checkSettings;
    QString checkError;
    if (!kadrion::cli::resolveCheckSettings(options.checks, checkData, checkSettings, checkError))
        return usageError(checkError);

    const kadrion::RecalcResult result = kadrion::recalculate(options.recalc);
    std::optional<kadrion::CheckResult> checks;
    if (result.ok)
        checks = kadrion::runInstallerChecks(result.record, checkSettings);

    if (options.json) {
        write(stdout, kadrion::cli::jsonReport(result, checks ? std::optional(kadrion::cli::checksToJson(*checks, checkSettings))
                                                              : std::nullopt));
    } else {
        write(stdout, kadrion::cli::plainReport(result));
        if (checks && options.checks.given)
            write(stdout, "\n" + kadrion::cli::plainChecks(*checks, checkSettings));
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("kadrion-calc: не удалось вывести результат\n", stderr);
        return exitOutputFailed;
    }

    if (options.render.any()) {
        QString error;
        if (!kadrion::cli::renderViews(options, result, error)) {
            write(stderr, (QStringLiteral("kadrion-calc: ") + error + QLatin1Char('\n')).toUtf8());
            return exitOutputFailed;
        }
    }

    return result.ok ? exitOk : exitPassFailed;
}
