// SPDX-License-Identifier: GPL-3.0-or-later
#include "site_document.h"

#include <QFileInfo>

#include <functional>
#include <tuple>
#include <utility>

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

auto inputsTie(const DialogInputs& in)
{
    return std::tie(in.hStandText, in.lText, in.hText, in.roadWidthText, in.vText, in.nText, in.cameraWText,
                    in.cameraHText, in.f0Text, in.cameraTypeIndex, in.matrixIndex, in.pictureIndex,
                    in.enlargedZoneCheck, in.optimiseFoCheck, in.showCarCheck, in.showPathCheck, in.showInfoCheck,
                    in.cameraLeftCheck);
}

std::string DialogInputs::*textMember(SiteDocument::Text field)
{
    switch (field) {
    case SiteDocument::Text::hStand: return &DialogInputs::hStandText;
    case SiteDocument::Text::l: return &DialogInputs::lText;
    case SiteDocument::Text::h: return &DialogInputs::hText;
    case SiteDocument::Text::roadWidth: return &DialogInputs::roadWidthText;
    case SiteDocument::Text::v: return &DialogInputs::vText;
    case SiteDocument::Text::n: return &DialogInputs::nText;
    case SiteDocument::Text::cameraW: return &DialogInputs::cameraWText;
    case SiteDocument::Text::cameraH: return &DialogInputs::cameraHText;
    case SiteDocument::Text::fo: return &DialogInputs::f0Text;
    }
    return &DialogInputs::hStandText;
}

std::int32_t DialogInputs::*choiceMember(SiteDocument::Choice choice)
{
    switch (choice) {
    case SiteDocument::Choice::cameraType: return &DialogInputs::cameraTypeIndex;
    case SiteDocument::Choice::matrix: return &DialogInputs::matrixIndex;
    case SiteDocument::Choice::picture: return &DialogInputs::pictureIndex;
    case SiteDocument::Choice::enlargedZone: return &DialogInputs::enlargedZoneCheck;
    case SiteDocument::Choice::optimiseFo: return &DialogInputs::optimiseFoCheck;
    case SiteDocument::Choice::showCar: return &DialogInputs::showCarCheck;
    case SiteDocument::Choice::showPath: return &DialogInputs::showPathCheck;
    case SiteDocument::Choice::showInfo: return &DialogInputs::showInfoCheck;
    case SiteDocument::Choice::cameraLeft: return &DialogInputs::cameraLeftCheck;
    }
    return &DialogInputs::cameraTypeIndex;
}

// The steps kept for undo.
constexpr int undoLimit = 100;

// The merge keys of typed steps: the main window's fields, the comment, then the check choices.
constexpr int nameTypingKey = 100;
constexpr int placeTypingKey = 101;
constexpr int choiceTypingKeyBase = 200;

int choiceTypingKey(const char* storedKey)
{
    int i = 0;
    for (const CheckField& f : checkFields()) {
        if (std::string_view(f.storedKey) == storedKey)
            return choiceTypingKeyBase + i;
        ++i;
    }
    return -1;
}

}  // namespace

// One edit: the state before and after it. The document has made the change when the command is
// pushed, so its first redo does nothing.
class SiteDocument::EditCommand final : public QUndoCommand {
public:
    EditCommand(SiteDocument& document, EditState before, EditState after, int typingKey, unsigned run)
        : document_(document), before_(std::move(before)), after_(std::move(after)), key_(typingKey), run_(run)
    {
    }
    int id() const override { return key_; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const EditCommand*>(other);
        if (next->key_ != key_ || next->run_ != run_)
            return false;
        after_ = next->after_;
        // Typed back to where it began: no step at all.
        setObsolete(sameState(before_, after_));
        return true;
    }
    void undo() override { document_.restore(before_); }
    void redo() override
    {
        if (first_) {
            first_ = false;
            return;
        }
        document_.restore(after_);
    }
    static bool sameState(const EditState& a, const EditState& b)
    {
        return a.name == b.name && inputsTie(a.inputs) == inputsTie(b.inputs) && a.checks == b.checks
               && a.storedTexts == b.storedTexts && a.place == b.place;
    }

private:
    SiteDocument& document_;
    EditState before_;
    EditState after_;
    int key_;
    unsigned run_;
    bool first_ = true;
};

SiteDocument::SiteDocument(SettingsStore& store, data::CheckData checkData, QObject* parent)
    : QObject(parent), store_(store), checkData_(std::move(checkData)), record_(defaultRecord())
{
    site_ = data::defaultSite();
    loadStoredChoices();
    saved_ = site_;
    // A long session keeps the latest steps, not every one: memory stays flat however long it runs.
    undo_.setUndoLimit(undoLimit);
    // The change mark follows the stack back to where the site was opened or saved.
    connect(&undo_, &QUndoStack::cleanChanged, this, [this] { emit changed(); });
}

SiteDocument::~SiteDocument()
{
    // The stack's commands go with it, telling of a clean state: nobody hears it from here on.
    disconnect(&undo_, nullptr, this, nullptr);
}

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

SiteDocument::EditState SiteDocument::editState() const
{
    return {site_.name, site_.inputs, site_.checks, storedTexts_, site_.place};
}

void SiteDocument::pushEdit(const EditState& before, int typingKey)
{
    EditState after = editState();
    if (EditCommand::sameState(before, after))
        return;
    // A choice, or another field, ends the typing run: the next typed text is a step of its own.
    if (typingKey < 0 || typingKey != lastTypingKey_)
        ++typingRun_;
    lastTypingKey_ = typingKey;
    undo_.push(new EditCommand(*this, before, std::move(after), typingKey, typingRun_));
}

void SiteDocument::restore(const EditState& state)
{
    if (state.name != site_.name || inputsTie(state.inputs) != inputsTie(site_.inputs))
        inputsRestored_ = true;
    if (!(state.checks == site_.checks) || state.storedTexts != storedTexts_ || !(state.place == site_.place))
        choicesRestored_ = true;
    site_.place = state.place;
    site_.name = state.name;
    site_.inputs = state.inputs;
    site_.checks = state.checks;
    // The user's own choices (no site open) are kept as typed in the settings, as each edit keeps them.
    if (!isOpen())
        for (const auto& [key, text] : state.storedTexts)
            if (const auto it = storedTexts_.find(key); it == storedTexts_.end() || it->second != text)
                store_.writeGroupString(QString::fromLatin1(checksSettingsGroup), QString::fromStdString(key), text);
    storedTexts_ = state.storedTexts;
}

void SiteDocument::undo()
{
    if (!undo_.canUndo())
        return;
    endTyping();
    lastTypingKey_ = -1;
    undo_.undo();
    afterRestore();
}

void SiteDocument::redo()
{
    if (!undo_.canRedo())
        return;
    endTyping();
    lastTypingKey_ = -1;
    undo_.redo();
    afterRestore();
}

void SiteDocument::afterRestore()
{
    // The windows take the texts back first (their change signals are not acted on), then the
    // one pass shows them.
    const bool inputs = std::exchange(inputsRestored_, false);
    const bool choices = std::exchange(choicesRestored_, false);
    if (inputs)
        emit inputsRestored();
    if (choices)
        emit choicesRestored();
    recalculate();
    emit changed();
}

void SiteDocument::beginStep()
{
    endTyping();
    lastTypingKey_ = -1;
    undo_.beginMacro(QString());
}

void SiteDocument::endStep()
{
    undo_.endMacro();
    // A step that changed nothing is no step: it goes at once.
    if (const QUndoCommand* last = undo_.index() > 0 ? undo_.command(undo_.index() - 1) : nullptr;
        last && last->childCount() == 0) {
        const_cast<QUndoCommand*>(last)->setObsolete(true);
        undo_.undo();
    }
    endTyping();
    lastTypingKey_ = -1;
}

void SiteDocument::setText(Text field, const QString& text)
{
    const std::string value = text.toStdString();
    std::string& current = site_.inputs.*textMember(field);
    // An unchanged text still runs the pass (a spin step that stays at its limit).
    if (current != value) {
        const EditState before = editState();
        current = value;
        pushEdit(before, static_cast<int>(field));
        emit changed();
    }
    recalculate();
}

void SiteDocument::setTexts(const std::vector<std::pair<Text, QString>>& texts)
{
    const EditState before = editState();
    for (const auto& [field, text] : texts)
        site_.inputs.*textMember(field) = text.toStdString();
    pushEdit(before);
    emit changed();
    recalculate();
}

void SiteDocument::setChoice(Choice choice, std::int32_t value, bool pass)
{
    std::int32_t& current = site_.inputs.*choiceMember(choice);
    if (current != value) {
        const EditState before = editState();
        current = value;
        pushEdit(before);
        emit changed();
    }
    if (pass)
        recalculate();
}

void SiteDocument::setName(const QString& name)
{
    if (name == site_.name)
        return;
    const EditState before = editState();
    site_.name = name;
    pushEdit(before, nameTypingKey);
    emit changed();
}

void SiteDocument::setNameAndInputs(const QString& name, const DialogInputs& inputs)
{
    site_.name = name;
    site_.inputs = inputs;
    emit changed();
}

void SiteDocument::setCheckChoices(const data::SiteChecks& checks)
{
    const EditState before = editState();
    site_.checks = checks;
    pushEdit(before);
    emit choicesReplaced();
    rerunChecks();
    emit changed();
}

void SiteDocument::setLaneChoices(const data::SiteLanes& lanes)
{
    if (lanes == site_.checks.lanes)
        return;
    const EditState before = editState();
    site_.checks.lanes = lanes;
    pushEdit(before);
    emit changed();
}

void SiteDocument::setPlace(const data::SitePlace& place)
{
    if (place == site_.place)
        return;
    const EditState before = editState();
    site_.place = place;
    // Typing on in the place's fields is one step, as in a main window field.
    pushEdit(before, placeTypingKey);
    emit changed();
}

void SiteDocument::setFrame(const std::optional<data::SiteFrame>& frame)
{
    site_.frame = frame;
    changedOffStack_ = true;
    emit changed();
}

void SiteDocument::setStoredValues(const ViewFlags& viewFlags, const CalcRecord& record)
{
    viewFlags_ = viewFlags;
    record_ = record;
    site_.inputs = inputsFromSettings(viewFlags, record);
    emit changed();
}

std::pair<ViewFlags, CalcRecord> SiteDocument::storedValues() const
{
    std::pair<ViewFlags, CalcRecord> values{viewFlags_, record_};
    fillRecord(site_.inputs, values.second, values.first);
    return values;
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
    if (!fieldByStoredKey(storedKey))
        return;
    const EditState before = editState();
    readChoiceText(storedKey, text);
    pushEdit(before, choiceTypingKey(storedKey));
    rerunChecks();
    emit changed();
}

void SiteDocument::readChoiceText(const char* storedKey, const QString& text)
{
    const CheckField* f = fieldByStoredKey(storedKey);
    readChoice(*f, text, site_.checks, [this]() -> const data::CameraData& { return cameraData(); });
    // Without a site the choices are the user's own, kept as typed between runs; with one they
    // belong to the site and reach its file when it is saved.
    if (!isOpen()) {
        storedTexts_[storedKey] = text;
        store_.writeGroupString(QString::fromLatin1(checksSettingsGroup), QString::fromLatin1(storedKey), text);
    }
}

void SiteDocument::setOpened(const QString& path, const data::Site& site)
{
    path_ = QFileInfo(path).absoluteFilePath();
    site_ = site;
    saved_ = site;
    // Another site: the steps of the last one are not undone into it.
    undo_.clear();
    undo_.setClean();
    changedOffStack_ = false;
    emit choicesReplaced();
    rerunChecks();
    emit changed();
}

void SiteDocument::setSaved(const QString& path, const data::Site& onDisk)
{
    path_ = QFileInfo(path).absoluteFilePath();
    saved_ = onDisk;
    undo_.setClean();
    changedOffStack_ = false;
    emit changed();
}

bool SiteDocument::isModified() const
{
    // Undone back to where it was opened or saved is unchanged; so is a site edited back to what
    // its file holds.
    return isOpen() && (!undo_.isClean() || changedOffStack_) && !data::sameSite(site_, saved_);
}

QString SiteDocument::displayName() const
{
    if (!isOpen())
        return {};
    const QString name = site_.name.trimmed();
    return name.isEmpty() ? QFileInfo(path_).completeBaseName() : name;
}

const RecalcResult& SiteDocument::recalculate()
{
    RecalcInput input;
    input.inputs = site_.inputs;
    input.scheme = scheme_;
    input.showScaleDetails = showScaleDetails_;
    lastResult_ = kadrion::recalculate(input);
    const RecalcResult& result = lastResult_;
    if (result.validated) {
        record_ = result.dialogRecord;
        viewFlags_ = result.viewFlags;
    }
    lastInput_ = std::move(input);
    lastPassOk_ = result.ok;
    if (result.ok) {
        lastGood_ = result.record;
        lastGoodTyped_ = result.dialogRecord;
    }
    rerunChecks();
    emit recalculated(result);
    return result;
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
    // The plate read (a site's choice; the front one otherwise) and the dipped beam of the data.
    settings.plateSide = site_.checks.plateSide.value_or(PlateSide::front);
    settings.headlights = checkData_.headlights;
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
