#include "site_document.h"

#include <QFileInfo>

#include <functional>

#include "camera_data.h"
#include "input_fields.h"
#include "settings_store.h"
#include "text_rules.h"

namespace kadrion {

namespace {

const CheckField* fieldByStoredKey(const char* storedKey)
{
    for (const CheckField& f : checkFields())
        if (std::string_view(f.storedKey) == storedKey)
            return &f;
    return nullptr;
}

// A typed choice into the choices; a text that is no value leaves the default.
// A typed choice into the site's checks; what does not parse leaves the setting to its default
// (the window names it beside the field).
void readChoice(const CheckField& f, const QString& typed, data::SiteChecks& checks,
                const std::function<const data::CameraData&()>& cameras)
{
    const QString text = typed.trimmed();
    const std::string utf8 = text.toStdString();
    constexpr double metresPerUm = 1e-6;
    constexpr double metresPerMm = 1e-3;
    switch (f.kind) {
    case CheckKind::pixel: {
        const std::optional<std::array<double, 2>> um = parseNumberPair(utf8, true);
        checks.pixelM = um ? std::optional(std::array<double, 2>{(*um)[0] * metresPerUm, (*um)[1] * metresPerUm}) : std::nullopt;
        return;
    }
    case CheckKind::sensorArea: {
        // An area typed stands for a format chosen before it.
        const std::optional<std::array<double, 2>> mm = parseNumberPair(utf8, false);
        if (mm || checks.sensorFormat.empty()) {
            checks.sensorM = mm ? std::optional(std::array<double, 2>{(*mm)[0] * metresPerMm, (*mm)[1] * metresPerMm}) : std::nullopt;
            checks.sensorFormat.clear();
        }
        return;
    }
    case CheckKind::sensorFormat: {
        const std::optional<std::array<double, 2>> area = sensorFormatArea(data::builtInSensors().formats, utf8);
        if (area) {
            checks.sensorM = area;
            checks.sensorFormat = commasToPoints(utf8);
        } else if (!checks.sensorFormat.empty()) {
            checks.sensorM.reset();
            checks.sensorFormat.clear();
        }
        return;
    }
    case CheckKind::resolution: checks.resolution = parseResolution(utf8); return;
    case CheckKind::camera:
        if (const CameraModel* model = text.isEmpty() ? nullptr : cameras().find(text))
            checks.camera = *model;
        else
            checks.camera.reset();
        return;
    default: break;
    }
    switch (f.kind) {
    case CheckKind::profile: checks.profile = text; break;
    case CheckKind::plate: checks.plate = text; break;
    case CheckKind::lens: checks.lens = text.isEmpty() ? LensChoice{} : parseLens(utf8).value_or(LensChoice{}); break;
    case CheckKind::scan: checks.scan = text.isEmpty() ? std::nullopt : parseScan(utf8); break;
    case CheckKind::shutter:
        checks.planShutter = isPlanShutterWord(utf8);
        checks.shutterS = checks.planShutter || isAutoShutterWord(utf8) ? std::nullopt : parseCheckValue(f, utf8);
        break;
    case CheckKind::number: checks.*f.value = text.isEmpty() ? std::nullopt : parseCheckValue(f, utf8); break;
    default: break;
    }
}

}  // namespace

SiteDocument::SiteDocument(SettingsStore& store, data::CheckData checkData, QObject* parent)
    : QObject(parent), store_(store), checkData_(std::move(checkData))
{
    site_ = data::defaultSite();
    loadStoredChoices();
    saved_ = site_;
}

SiteDocument::~SiteDocument() = default;

const data::CameraData& SiteDocument::cameraData() const
{
    // Read when first needed (a camera chosen, the checks window made), not at start-up.
    if (!cameraData_)
        cameraData_ = data::loadCameraData(data::userCamerasFolder());
    return *cameraData_;
}

void SiteDocument::loadStoredChoices()
{
    const QString group = QString::fromLatin1(checksSettingsGroup);
    storedTexts_.clear();
    for (const CheckField& f : checkFields()) {
        const QString text = store_.readGroupString(group, QString::fromLatin1(f.storedKey)).value_or(QString());
        storedTexts_[f.storedKey] = text;
        readChoice(f, text, site_.checks, [this]() -> const data::CameraData& { return cameraData(); });
    }
}

void SiteDocument::setNameAndInputs(const QString& name, const DialogInputs& inputs)
{
    site_.name = name;
    site_.inputs = inputs;
    emit changed();
}

void SiteDocument::setCheckChoices(const data::SiteChecks& checks)
{
    site_.checks = checks;
    emit choicesReplaced();
    rerunChecks();
    emit changed();
}

void SiteDocument::setLaneChoices(const data::SiteLanes& lanes)
{
    if (lanes == site_.checks.lanes)
        return;
    site_.checks.lanes = lanes;
    emit changed();
}

void SiteDocument::setFrame(const std::optional<data::SiteFrame>& frame)
{
    site_.frame = frame;
    emit changed();
}

QString SiteDocument::choiceText(const char* storedKey) const
{
    const CheckField* f = fieldByStoredKey(storedKey);
    if (!f)
        return {};
    if (!isOpen()) {
        const auto it = storedTexts_.find(storedKey);
        return it == storedTexts_.end() ? QString() : it->second;
    }
    switch (f->kind) {
    case CheckKind::profile: return site_.checks.profile;
    case CheckKind::plate: return site_.checks.plate;
    default: return QString::fromStdString(checkValueText(*f, site_.checks));
    }
}

void SiteDocument::setChoiceText(const char* storedKey, const QString& text)
{
    const CheckField* f = fieldByStoredKey(storedKey);
    if (!f)
        return;
    readChoice(*f, text, site_.checks, [this]() -> const data::CameraData& { return cameraData(); });
    // Without a site the choices are the user's own, kept as typed between runs; with one they
    // belong to the site and reach its file when it is saved.
    if (!isOpen()) {
        storedTexts_[storedKey] = text;
        store_.writeGroupString(QString::fromLatin1(checksSettingsGroup), QString::fromLatin1(storedKey), text);
    }
    rerunChecks();
    emit changed();
}

void SiteDocument::setOpened(const QString& path, const data::Site& site)
{
    path_ = QFileInfo(path).absoluteFilePath();
    site_ = site;
    saved_ = site;
    emit choicesReplaced();
    rerunChecks();
    emit passFinished(lastPassOk_);
    emit changed();
}

void SiteDocument::setSaved(const QString& path, const data::Site& onDisk)
{
    path_ = QFileInfo(path).absoluteFilePath();
    saved_ = onDisk;
    emit changed();
}

bool SiteDocument::isModified() const
{
    return isOpen() && !data::sameSite(site_, saved_);
}

QString SiteDocument::displayName() const
{
    if (!isOpen())
        return {};
    const QString name = site_.name.trimmed();
    return name.isEmpty() ? QFileInfo(path_).completeBaseName() : name;
}

void SiteDocument::setPass(const RecalcInput& input, const RecalcResult& result)
{
    lastInput_ = input;
    lastResult_ = result;
    lastPassOk_ = result.ok;
    if (result.ok) {
        lastGood_ = result.record;
        lastGoodTyped_ = result.dialogRecord;
    }
    rerunChecks();
    emit passFinished(result.ok);
}

void SiteDocument::setPassRecords(bool ok, const std::optional<CalcRecord>& lastGood,
                                  const std::optional<CalcRecord>& lastGoodTyped)
{
    lastPassOk_ = ok;
    if (ok || !lastGood_) {
        lastGood_ = lastGood;
        lastGoodTyped_ = lastGoodTyped;
    }
    rerunChecks();
    emit passFinished(ok);
}

CheckSettings SiteDocument::checkSettings() const
{
    CheckSettings settings;
    QString notice;  // said when the site was opened, and shown by the checks window
    if (const RecognizerProfile* p = data::siteProfile(checkData_, site_.checks.profile, notice))
        settings.profile = *p;
    if (const PlateStandard* p = data::sitePlate(checkData_, site_.checks.plate, notice))
        settings.plate = *p;
    applyCameraSettings(site_.checks, settings);
    return settings;
}

std::optional<LanesResult> SiteDocument::lanesResult(const std::vector<VehicleClass>& classes) const
{
    if (!lastGood_ || !lastGoodTyped_ || !checkResult_)
        return std::nullopt;
    LanesResult lanes = analyseLanes(*lastGood_, *lastGoodTyped_, checkSettings(), *checkResult_,
                                     site_.checks.lanes.settings(), classes);
    for (FollowingGap& g : lanes.following)
        for (const VehicleClass& k : classes)
            if (k.id == g.classId)
                g.className = data::shownName(k).toStdString();
    return lanes;
}

void SiteDocument::rerunChecks()
{
    // The checks need the camera as typed: without the pass's inputs they cannot be run.
    if (lastGood_ && lastGoodTyped_)
        checkResult_ = runInstallerChecks(*lastGood_, *lastGoodTyped_, checkSettings());
    else
        checkResult_.reset();
}

}  // namespace kadrion
