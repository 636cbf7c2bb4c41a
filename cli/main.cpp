// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc: one recalculation pass from the command line, printed as text or JSON and,
// on request, drawn as the three views in PNG files.
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "batch.h"
#include "camera_data.h"
#include "cameras.h"
#include "check_data.h"
#include "check_report.h"
#include "checks.h"
#include "cli_options.h"
#include "feasibility.h"
#include "input_file.h"
#include "language.h"
#include "lanes.h"
#include "lanes_report.h"
#include "sun_report.h"
#include "map_report.h"
#include "plate_pose.h"
#include "ranking_report.h"
#include "recalc.h"
#include "qt_runtime_dir.h"
#include "render.h"
#include "report.h"
#include "report_pdf.h"
#include "safe_write.h"
#include "site_file.h"
#include "vehicle_data.h"
#include "verify_report.h"
#include "view_render.h"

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

// The profiles, the site's own first and then a heading per standard, and the plate standards,
// one "id  name" line each.
QByteArray profileList(const kadrion::data::CheckData& data)
{
    QString out;
    for (const kadrion::data::ProfileGroup& group : kadrion::data::profilesByStandard(data.profiles)) {
        out += group.standard.isEmpty()
                   ? kadrion::i18n::translate("Calc", "Профили проверки установки:\n")
                   : kadrion::i18n::translate("Calc", "Профили по стандарту %1:\n").arg(kadrion::data::escapedText(group.standard));
        for (const kadrion::RecognizerProfile* p : group.profiles)
            out += QStringLiteral("  %1  %2\n").arg(kadrion::data::escapedText(QString::fromStdString(p->id)),
                                                    kadrion::data::escapedText(kadrion::data::shownName(*p)));
    }
    out += kadrion::i18n::translate("Calc", "Стандарты номеров:\n");
    for (const kadrion::PlateStandard& p : data.plates)
        out += QStringLiteral("  %1  %2\n").arg(QString::fromStdString(p.id), kadrion::data::shownName(p));
    return out.toUtf8();
}

// The catalogue's cameras, one "id  name" line each.
QByteArray cameraList(const kadrion::data::CameraData& data)
{
    QString out = kadrion::i18n::translate("Calc", "Камеры каталога:\n");
    for (const kadrion::CameraModel& m : data.cameras)
        out += QStringLiteral("  %1  %2\n").arg(kadrion::data::escapedText(QString::fromStdString(m.id)),
                                                kadrion::data::escapedText(kadrion::data::shownName(m)));
    return out.toUtf8();
}

// A usage error, about an option or about a file it names: one line with the reason and where
// help is, since the whole option list would only bury the reason. Messages may quote what a
// file or an option held: shown escaped.
int usageError(const QString& message)
{
    write(stderr, (QStringLiteral("kadrion-calc: ")
                   + kadrion::i18n::translate("Calc", "%1 (см. kadrion-calc --help)")
                         .arg(kadrion::data::escapedText(message))
                   + QLatin1Char('\n'))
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

// Messages name files and quote what files held: shown escaped, so that a control character in
// a path cannot reach the terminal.
void writeError(const QString& message)
{
    write(stderr, (QStringLiteral("kadrion-calc: ") + kadrion::data::escapedText(message) + QLatin1Char('\n')).toUtf8());
}

// An answer that ends the run (help, version, a list): one that cannot be written is said and
// exits with 3, as a result would.
int answer(const QByteArray& bytes)
{
    write(stdout, bytes);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        writeError(kadrion::i18n::translate("Calc", "не удалось вывести результат"));
        return exitOutputFailed;
    }
    return exitOk;
}

// Standard input to its end, but no more than maxBytes + 1 bytes: an endless input (a pipe from
// /dev/zero) is cut there, to be refused, not held until memory runs out. nullopt (and the
// message) when it cannot be read.
std::optional<QByteArray> readStandardInput(qint64 maxBytes, QString& error)
{
    QByteArray bytes;
    // A file given as standard input has its size known: room for all of it at once.
    struct stat status {};
    if (fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        bytes.reserve(qsizetype(std::min<qint64>(qint64(status.st_size), maxBytes + 1)));
    char buffer[1 << 16];
    while (bytes.size() <= maxBytes) {
        const std::size_t n = std::fread(buffer, 1, std::size_t(std::min<qint64>(sizeof buffer, maxBytes + 1 - bytes.size())), stdin);
        if (n == 0)
            break;
        bytes.append(buffer, qsizetype(n));
    }
    if (std::ferror(stdin)) {
        error = kadrion::i18n::translate("Calc", "не удалось прочитать стандартный ввод");
        return std::nullopt;
    }
    return bytes;
}

// The whole input: a file, or standard input for "-". nullopt (and the message) when unreadable.
std::optional<QByteArray> readBatchInput(const QString& name, QString& error)
{
    if (name == QLatin1String("-")) {
        std::optional<QByteArray> bytes = readStandardInput(qint64(kadrion::cli::batchInputLimitBytes), error);
        if (bytes && std::size_t(bytes->size()) > kadrion::cli::batchInputLimitBytes) {
            error = kadrion::i18n::translate("Calc", "стандартный ввод: %1")
                        .arg(QString::fromStdString(kadrion::cli::batchInputTooLarge()));
            return std::nullopt;
        }
        return bytes;
    }
    QFile file;
    QString reason;
    if (!kadrion::data::openInputFile(file, name, reason)) {
        error = kadrion::i18n::translate("Calc", "не удалось прочитать %1: %2").arg(name, reason);
        return std::nullopt;
    }
    // Room for the whole file at once: growing by doubling would hold two copies while it moves.
    QByteArray bytes;
    if (file.size() > 0)
        bytes.reserve(qsizetype(std::min<qint64>(file.size(), qint64(kadrion::cli::batchInputLimitBytes) + 1)));
    for (QByteArray chunk; !(chunk = file.read(1 << 16)).isEmpty();) {
        bytes += chunk;
        if (std::size_t(bytes.size()) > kadrion::cli::batchInputLimitBytes) {
            error = name + QStringLiteral(": ") + QString::fromStdString(kadrion::cli::batchInputTooLarge());
            return std::nullopt;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        error = kadrion::i18n::translate("Calc", "не удалось прочитать %1: %2").arg(name, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

// "<line>-<name>.pdf", the name kept to what every file system accepts.
QString rowReportName(const kadrion::cli::BatchRow& row)
{
    return QString::fromStdString(kadrion::cli::batchReportName(row.line, row.name));
}

// Check options on the command line are the defaults of the rows' check columns.
int runBatchMode(const kadrion::cli::CalcOptions& options, const kadrion::data::CheckData& checkData,
                 const kadrion::CheckSettings& checkDefaults,
                 const std::vector<kadrion::VehicleClass>& vehicles, const kadrion::data::CameraData& cameraData,
                 const std::optional<kadrion::CameraModel>& camera)
{
    QString error;
    const std::optional<QByteArray> input = readBatchInput(options.batchFile, error);
    if (!input)
        return usageError(error);
    if (!options.reportDir.isEmpty() && !QDir().mkpath(options.reportDir)) {
        writeError(kadrion::i18n::translate("Calc", "не удалось создать папку %1").arg(options.reportDir));
        return exitOutputFailed;
    }

    kadrion::cli::BatchOptions batch;
    batch.format = options.json ? kadrion::cli::BatchFormat::JsonLines : kadrion::cli::BatchFormat::Csv;
    batch.profiles = checkData.profiles;
    batch.plates = checkData.plates;
    batch.checkDefaults = checkDefaults;
    batch.cameras = cameraData.cameras;
    batch.camera = camera;
    batch.sensorFormats = kadrion::data::builtInSensors().formats;
    if (options.lanes.given) {
        batch.lanes = options.lanes.settings;
        batch.vehicles = vehicles;
    }
    batch.write = [](std::string_view piece) {
        return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
    };

    // A progress line only where someone watches, and only for a run that takes a while.
    QElapsedTimer clock;
    clock.start();
    qint64 lastShown = -1;
    if (isatty(STDERR_FILENO)) {
        batch.progress = [&](std::size_t rows) {
            const qint64 now = clock.elapsed();
            if (now < 1000 || (lastShown >= 0 && now - lastShown < 200))
                return;
            lastShown = now;
            write(stderr, (QStringLiteral("\rkadrion-calc: ")
                           + kadrion::i18n::translate("Calc", "рассчитано строк: %1").arg(qulonglong(rows)))
                              .toUtf8());
            std::fflush(stderr);
        };
    }

    int reportsFailed = 0;
    const QDateTime now = QDateTime::currentDateTime();
    if (!options.reportDir.isEmpty()) {
        batch.onRow = [&](const kadrion::cli::BatchRow& row) {
            kadrion::ReportContent content{QString::fromStdString(row.name), now, row.input, row.result,
                                           row.checks, row.checkSettings, row.lanes, {}};
            if (content.lanes)
                kadrion::cli::showVehicleNames(*content.lanes, vehicles);
            QString reportError;
            if (!kadrion::writeReportPdf(content, QDir(options.reportDir).filePath(rowReportName(row)), &reportError)) {
                ++reportsFailed;
                writeError(reportError);
            }
        };
    }

    const std::string_view text(input->constData(), std::size_t(input->size()));
    kadrion::cli::BatchSummary summary;
    bool outputFailed = false;
    if (options.outFile.isEmpty()) {
        summary = kadrion::cli::runBatch(text, batch);
        outputFailed = summary.outputFailed;
        if (outputFailed)
            writeError(QString::fromStdString(summary.error));
    } else {
        // Results to a file are replaced as a whole, and only when every row has been written;
        // the file is opened first, so a path that cannot be written stops the run before it computes.
        QString writeFailure;
        const bool written = kadrion::data::writeFileSafely(
            options.outFile,
            [&](QIODevice& device) {
                batch.write = [&device](std::string_view piece) {
                    return device.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
                };
                summary = kadrion::cli::runBatch(text, batch);
                return !summary.usageError && !summary.outputFailed;
            },
            writeFailure);
        outputFailed = !written && !summary.usageError;
        if (outputFailed)
            writeError(writeFailure);
    }
    if (lastShown >= 0)
        write(stderr, (QStringLiteral("\rkadrion-calc: ")
                       + kadrion::i18n::translate("Calc", "рассчитано строк: %1").arg(qulonglong(summary.rows))
                       + QLatin1Char('\n'))
                          .toUtf8());
    if (!summary.note.empty())
        writeError(QString::fromStdString(summary.note));
    if (summary.usageError)
        return usageError(QString::fromStdString(summary.error));
    if (options.outFile.isEmpty() && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        writeError(kadrion::i18n::translate("Calc", "не удалось вывести результат"));
        outputFailed = true;
    }
    if (outputFailed || reportsFailed > 0)
        return exitOutputFailed;
    if (summary.invalid == 0)
        return exitOk;
    // The rows carry their own reasons; the status alone would not say where to look.
    writeError(kadrion::i18n::translate("Calc", "строк с неверными параметрами: %1 из %2 (почему — в столбце message)")
                   .arg(qulonglong(summary.invalid))
                   .arg(qulonglong(summary.rows)));
    return exitPassFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // The language first: the parser's messages and the help are then in it.
    const kadrion::cli::LanguageRequest language = kadrion::cli::findLanguage(arguments);
    if (!language.error.isEmpty())
        return usageError(language.error);
    if (language.language) {
        if (const QString why = kadrion::i18n::setLanguage(*language.language); !why.isEmpty())
            writeError(why);
    }

    const kadrion::cli::ParseOutcome parsed = kadrion::cli::parseCommandLine(arguments, readStandardInput);
    if (!parsed.options)
        return usageError(parsed.error);
    const kadrion::cli::CalcOptions& options = *parsed.options;
    for (const QString& warning : parsed.warnings)
        writeError(warning);
    if (options.help || options.version)
        return answer((options.help ? kadrion::cli::usageText() : kadrion::cli::versionLine()).toUtf8());
    // A picture or a PDF would only garble a terminal.
    if (options.standardOutputBinary && isatty(STDOUT_FILENO))
        return usageError(kadrion::i18n::translate("Calc", "--%1 -: двоичный файл не выводится в терминал; направьте "
                                                           "стандартный вывод в файл или в канал")
                              .arg(options.standardOutput));
    // Where the site's notices say they come from.
    const QString shownSiteFile = options.siteFile == QLatin1String("-") ? kadrion::cli::standardInputName()
                                                                         : QDir::toNativeSeparators(options.siteFile);

    // The application object sees only the program name: our options are parsed already and
    // none of them must be taken for one of Qt's own (-style, -platform, ...).
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    // Keeps the tool's stderr for its own messages; it outlives the application object.
    std::optional<kadrion::QtRuntimeDir> runtimeDir;
    std::unique_ptr<QCoreApplication> app;
    const bool draws = options.render.any() || !options.reportFile.isEmpty() || !options.reportDir.isEmpty()
                       || !options.map.file.isEmpty() || !options.sun.calendarFile.isEmpty() || options.view.any();
    if (draws) {
        chooseHeadlessPlatform();
        runtimeDir.emplace();
        app = std::make_unique<QApplication>(qtArgc, qtArgv);
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    }

    // A profile file that cannot be read is named, and the run goes on without it.
    const kadrion::data::CheckData checkData = kadrion::data::loadCheckData(kadrion::data::userProfilesFolder());
    for (const kadrion::data::DataProblem& problem : checkData.problems)
        writeError(problem.text());
    if (options.checks.listProfiles)
        return answer(profileList(checkData));
    // The catalogue is read only when a camera is named, listed or ranked (or a batch may name
    // one), so that a bad file of it troubles no other run.
    kadrion::data::CameraData cameraData;
    if (!options.checks.cameraName.isEmpty() || options.checks.camera || options.checks.listCameras
        || options.checks.rankCameras || !options.batchFile.isEmpty()) {
        cameraData = kadrion::data::loadCameraData(kadrion::data::userCamerasFolder());
        for (const kadrion::data::DataProblem& problem : cameraData.problems)
            writeError(problem.text());
    }
    if (options.checks.listCameras)
        return answer(cameraList(cameraData));
    kadrion::CheckSettings checkSettings;
    QString checkError;
    QStringList checkNotices;
    std::optional<kadrion::CameraModel> camera;
    const bool resolved = kadrion::cli::resolveCheckSettings(options.checks, checkData, cameraData, checkSettings,
                                                             checkError, checkNotices, &camera);
    // As the window says it when it opens the site.
    for (const QString& notice : checkNotices)
        writeError(kadrion::i18n::translate("Calc", "файл площадки «%1»: %2").arg(shownSiteFile, notice));
    if (!resolved)
        return usageError(checkError);

    // The vehicle classes are read only when the lanes are asked for, so that a bad file of
    // them troubles no other run.
    std::vector<kadrion::VehicleClass> vehicles;
    if (options.lanes.given || options.lanes.listVehicles) {
        const kadrion::data::VehicleData vehicleData =
            kadrion::data::loadVehicleData(kadrion::data::userVehiclesFolder());
        for (const kadrion::data::DataProblem& problem : vehicleData.problems)
            writeError(problem.text());
        if (options.lanes.listVehicles)
            return answer(QByteArray::fromStdString(kadrion::cli::vehicleListText(vehicleData)));
        QString vehicleError;
        QStringList vehicleNotices;
        const bool chosen =
            kadrion::cli::chooseVehicles(options.lanes, vehicleData, vehicles, vehicleError, vehicleNotices);
        for (const QString& notice : vehicleNotices)
            writeError(kadrion::i18n::translate("Calc", "файл площадки «%1»: %2").arg(shownSiteFile, notice));
        if (!chosen)
            return usageError(vehicleError);
    }

    // Only now, with every option resolved: a run that ends with a usage error writes nothing.
    if (!options.saveSitePath.isEmpty()) {
        QString error;
        kadrion::data::Site site = kadrion::cli::siteFromOptions(options);
        // The whole model the camera option found, so that the site opens without the catalogue.
        site.checks.camera = camera;
        if (!kadrion::data::writeFileSafely(options.saveSitePath, kadrion::data::writeSite(site), error, kadrion::cli::dashIsStandardOutput())) {
            writeError(error);
            return exitOutputFailed;
        }
    }

    if (!options.batchFile.isEmpty())
        return runBatchMode(options, checkData, checkSettings, vehicles, cameraData, camera);

    const kadrion::RecalcResult result = kadrion::recalculate(options.recalc);
    std::optional<kadrion::CheckResult> checks;
    if (result.ok)
        checks = kadrion::runInstallerChecks(result.record, result.dialogRecord, checkSettings);
    // What to change is searched only where the answer asks for it (the plates not read) and
    // something shows it: the JSON, the checks' text or the report, which takes it from here.
    std::vector<kadrion::CheckChange> changes;
    const bool changesShown = options.json || options.checks.given || !options.reportFile.isEmpty();
    if (checks && !checks->answer.reads && changesShown)
        changes = kadrion::suggestChanges(options.recalc, checkSettings, options.map.grid);
    std::optional<kadrion::LanesResult> lanes;
    if (checks && options.lanes.given)
    {
        lanes = kadrion::analyseLanes(result.record, result.dialogRecord, checkSettings, *checks,
                                      options.lanes.settings, vehicles);
        kadrion::cli::showVehicleNames(*lanes, vehicles);
    }
    // The sun against a camera that cannot be aimed is named, and the run fails as the pass does.
    std::optional<kadrion::cli::SunReport> sun;
    bool sunFailed = false;
    const bool sunForReport = !options.reportFile.isEmpty() && kadrion::cli::placedForSun(options.sun.place);
    if (options.sun.wanted() || options.sun.time || sunForReport) {
        QString sunError;
        sunFailed = !kadrion::cli::computeSunReport(options.sun, result.record, result.dialogRecord, checkSettings,
                                                    sun.emplace(), sunError, sunForReport);
        if (sunFailed) {
            writeError(sunError);
            sun.reset();
        }
    }
    std::optional<kadrion::FrameVerification> verify;
    if (result.ok && options.verify.given)
        verify = kadrion::verifyFrame(result.record, result.dialogRecord, checkSettings, options.verify.corners,
                                      options.verify.imageWidth, options.verify.imageRows);

    std::vector<kadrion::CameraRank> ranking;
    if (options.checks.rankCameras)
        ranking = kadrion::rankCameras(options.recalc, checkSettings, cameraData.cameras);

    // The map's cells are passes of their own: computed whether or not this pass succeeded.
    std::optional<kadrion::FeasibilityMap> map;
    if (options.map.given)
        map = kadrion::computeFeasibilityMap(options.recalc, checkSettings, options.map.grid);

    // A file given "-" has standard output to itself.
    const bool passPrinted = options.standardOutput.isEmpty();
    if (passPrinted && options.json) {
        std::optional<QJsonObject> checksJson;
        if (checks) {
            checksJson = kadrion::cli::checksToJson(*checks, checkSettings);
            checksJson->insert(QStringLiteral("changes"), kadrion::cli::changesToJson(changes));
            // The catalogue's model the installed camera is, when one is chosen.
            if (camera) {
                QJsonObject cameraJson = checksJson->value(QStringLiteral("camera")).toObject();
                cameraJson.insert(QStringLiteral("model"), QString::fromStdString(camera->id));
                checksJson->insert(QStringLiteral("camera"), cameraJson);
            }
        }
        std::optional<QJsonObject> mapJson;
        if (map)
            mapJson = kadrion::cli::mapToJson(*map, checkSettings);
        QJsonObject more;
        if (lanes) {
            more.insert(QStringLiteral("lanes"), kadrion::cli::lanesToJson(*lanes));
            more.insert(QStringLiteral("occlusion"), kadrion::cli::occlusionToJson(*lanes));
        }
        if (verify)
            more.insert(QStringLiteral("verify"), kadrion::cli::verifyToJson(*verify, kadrion::cli::frameWarning(options.verify)));
        if (options.checks.rankCameras)
            more.insert(QStringLiteral("ranking"), kadrion::cli::rankingToJson(ranking, cameraData.cameras));
        if (sun)
            more.insert(QStringLiteral("sun"), kadrion::cli::sunToJson(*sun));
        write(stdout, kadrion::cli::jsonReport(result, checksJson, mapJson, more));
    } else if (passPrinted) {
        write(stdout, kadrion::cli::plainReport(result));
        if (checks && options.checks.given)
            write(stdout, "\n" + kadrion::cli::plainChecks(*checks, checkSettings, changes));
        if (lanes)
            write(stdout, "\n" + kadrion::cli::plainLanes(*lanes));
        if (verify)
            write(stdout, "\n" + kadrion::cli::plainVerify(*verify, kadrion::cli::frameWarning(options.verify)));
        if (options.checks.rankCameras)
            write(stdout, "\n" + kadrion::cli::plainRanking(ranking, cameraData.cameras));
        if (sun)
            write(stdout, "\n" + kadrion::cli::plainSun(*sun));
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        writeError(kadrion::i18n::translate("Calc", "не удалось вывести результат"));
        return exitOutputFailed;
    }

    if (options.render.any()) {
        QString error;
        if (!kadrion::cli::renderViews(options, result, error)) {
            writeError(error);
            return exitOutputFailed;
        }
    }
    // A view that cannot be made is a fault in what was given (1), one not written an output's (3).
    bool viewMade = true;
    if (options.view.any() && checks) {
        QString error;
        const auto view = kadrion::cli::writeViewPictures(options.view, result, *checks, checkSettings, options.lanes.settings, error);
        if (view != kadrion::cli::ViewWrite::written)
            writeError(error);
        if (view == kadrion::cli::ViewWrite::notWritten)
            return exitOutputFailed;
        viewMade = view == kadrion::cli::ViewWrite::written;
    }
    if (!options.reportFile.isEmpty()) {
        kadrion::ReportContent content{options.siteName, QDateTime::currentDateTime(), options.recalc, result,
                                       checks, checkSettings, lanes, {}};
        content.changes = changes;
        // The ranking goes in when it was asked for.
        if (options.checks.rankCameras)
            content.ranking = kadrion::ReportContent::Ranking{ranking, cameraData.cameras};
        if (sun && sun->year)
            content.sun = kadrion::cli::reportSun(*sun, options.sun);
        if (verify)
            content.frameCheck =
                kadrion::reportFrameCheck(result.record, result.dialogRecord, checkSettings, options.verify.imageFile,
                                          options.verify.corners, options.verify.imageWidth, options.verify.imageRows);
        QString error;
        if (!kadrion::writeReportPdf(content, options.reportFile, &error, kadrion::cli::dashIsStandardOutput())) {
            writeError(error);
            return exitOutputFailed;
        }
    }

    if (sun && sun->year && !options.sun.calendarFile.isEmpty()) {
        QString error;
        if (!kadrion::cli::writeSunCalendarPng(options.sun.calendarFile, *sun->year, error)) {
            writeError(error);
            return exitOutputFailed;
        }
    }

    if (map && !options.map.file.isEmpty()) {
        QString error;
        if (!kadrion::cli::writeMapPng(options.map, *map, options.recalc, checkSettings, error)) {
            writeError(error);
            return exitOutputFailed;
        }
    }

    // Corners that give no pose are a fault in what was given, named in the output above.
    return result.ok && (!verify || verify->ok()) && !sunFailed && viewMade ? exitOk : exitPassFailed;
}
