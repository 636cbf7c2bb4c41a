// SPDX-License-Identifier: GPL-3.0-or-later
#include "site_controller.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

#include "check_data.h"
#include "save_flow.h"
#include "settings_store.h"
#include "site_document.h"
#include "vehicle_data.h"

namespace kadrion {

namespace {

// A file name from a site name: characters no file system takes become "_"; at most 100
// characters; "Площадка" when there is no name.
QString siteFileName(const QString& name)
{
    constexpr int maxChars = 100;
    QString base = name.trimmed().left(maxChars);
    if (!base.isEmpty() && base.back().isHighSurrogate())
        base.chop(1);
    for (QChar& ch : base)
        if (ch == u'/' || ch == u'\\' || ch == u':' || ch == u'*' || ch == u'?' || ch == u'"' || ch == u'<'
            || ch == u'>' || ch == u'|' || ch.unicode() < 0x20)
            ch = u'_';
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = SiteController::tr("Площадка");
    return base + u'.' + QLatin1String(data::siteFileSuffix);
}

// The site's questions as the save flow's chooser.
class SiteFileChooser final : public SaveFileChooser {
public:
    explicit SiteFileChooser(SiteDialogs& dialogs) : dialogs_(dialogs) {}
    std::optional<QString> choose(QWidget* owner, const QString& proposedPath) override
    {
        return dialogs_.savePath(owner, proposedPath);
    }

private:
    SiteDialogs& dialogs_;
};

}  // namespace

SiteController::SiteController(QWidget& window, SiteDocument& document, SettingsStore& store, WindowSite site)
    : QObject(&window),
      window_(window),
      document_(document),
      store_(store),
      site_(std::move(site)),
      dialogs_(std::make_unique<QtSiteDialogs>()),
      baseTitle_(window.windowTitle())
{
    auto action = [this](const QString& text, const QKeySequence& keys, auto slot) {
        auto* a = new QAction(text, &window_);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        window_.addAction(a);  // the shortcut works wherever the focus is in the window
        return a;
    };
    openAction_ = action(QString(), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { chooseAndOpen(); });
    saveAction_ = action(QString(), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); });
    saveAsAction_ = action(QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { saveAs(); });

    // A square icon button; the tooltip and the accessible name give its name.
    button_ = new QToolButton(&window_);
    button_->setIcon(window_.style()->standardIcon(QStyle::SP_DirOpenIcon));
    button_->setPopupMode(QToolButton::InstantPopup);
    button_->setFocusPolicy(Qt::StrongFocus);
    menu_ = new QMenu(button_);
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        menu_->clear();
        fillMenu(*menu_);
    });
    button_->setMenu(menu_);

    retranslate();

    connect(&document_, &SiteDocument::changed, this, [this] { updateTitle(); });
}

void SiteController::retranslate()
{
    openAction_->setText(tr("Открыть площадку…"));
    saveAction_->setText(tr("Сохранить площадку"));
    saveAsAction_->setText(tr("Сохранить площадку как…"));
    button_->setToolTip(tr("Площадка: открыть, сохранить, последние площадки"));
    button_->setAccessibleName(tr("Площадка"));
}

void SiteController::setBaseTitle(const QString& title)
{
    baseTitle_ = title;
    updateTitle();
}

SiteController::~SiteController() = default;

void SiteController::fillMenu(QMenu& menu)
{
    menu.addAction(openAction_);
    menu.addAction(saveAction_);
    menu.addAction(saveAsAction_);
    for (QAction* a : extraActions_)
        if (a)
            menu.addAction(a);
    const QStringList recent = recentSites();
    QMenu* recentMenu = menu.addMenu(tr("Последние площадки"));
    recentMenu->setEnabled(!recent.isEmpty());
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        QAction* a = recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path).replace(u'&', QLatin1String("&&"))));
        connect(a, &QAction::triggered, this, [this, path] {
            if (confirmLeave() && !openSite(path)) {
                // A file that cannot be opened is no longer offered.
                QStringList list = recentSites();
                list.removeAll(path);
                store_.setRecentSites(list);
            }
        });
    }
}

QStringList SiteController::recentSites() const
{
    QStringList list;
    for (const QString& path : store_.recentSites())
        if (!path.isEmpty() && !list.contains(path) && list.size() < maxRecent)
            list << path;
    return list;
}

void SiteController::rememberRecent(const QString& path)
{
    QStringList list = recentSites();
    list.removeAll(path);
    list.prepend(path);
    store_.setRecentSites(list.mid(0, maxRecent));
}

void SiteController::setDialogs(std::unique_ptr<SiteDialogs> dialogs)
{
    if (dialogs)
        dialogs_ = std::move(dialogs);
}

void SiteController::updateTitle()
{
    if (!document_.isOpen())
        return;  // no site: the window's title stays as it always was
    window_.setWindowTitle(QStringLiteral("%1[*] — %2").arg(document_.displayName(), baseTitle_));
    window_.setWindowModified(document_.isModified());
}

bool SiteController::openSite(const QString& path)
{
    const data::SiteReadResult read = data::readSiteFile(path);
    if (!read.site) {
        dialogs_->showMessage(&window_, tr("Площадка не открыта.\n%1").arg(read.error->text()), true);
        return false;
    }
    site_.apply(*read.site);
    data::Site opened = site_.current();
    opened.checks = read.site->checks;
    opened.frame = read.site->frame;
    document_.setOpened(path, opened);
    rememberRecent(document_.path());
    QStringList notices = read.ignored;
    // A profile or plate the site names but this computer lacks: the report will use the first.
    if (!read.site->checks.profile.isEmpty() || !read.site->checks.plate.isEmpty()) {
        const data::CheckData checkData = data::loadCheckData(data::userProfilesFolder());
        QString notice;
        data::siteProfile(checkData, read.site->checks.profile, notice);
        if (!notice.isEmpty())
            notices << notice;
        data::sitePlate(checkData, read.site->checks.plate, notice);
        if (!notice.isEmpty())
            notices << notice;
    }
    // The same for the vehicle class its lanes name: the lanes' tables take every class.
    if (!read.site->checks.lanes.vehicle.isEmpty()) {
        QString notice;
        data::siteVehicle(data::loadVehicleData(data::userVehiclesFolder()), read.site->checks.lanes.vehicle, notice);
        if (!notice.isEmpty())
            notices << notice;
    }
    if (!notices.isEmpty())
        dialogs_->showMessage(&window_,
                              (read.ignored.isEmpty() ? tr("Площадка открыта из файла «%1», но не всё в нём найдено:\n• %2")
                                                      : tr("Площадка открыта из файла «%1», но часть файла пропущена:\n• %2"))
                                  .arg(QDir::toNativeSeparators(document_.path()), notices.join(QStringLiteral("\n• "))),
                              false);
    return true;
}

QString SiteController::startFolder() const
{
    const QStringList recent = recentSites();
    return !document_.path().isEmpty() ? QFileInfo(document_.path()).absolutePath()
           : !recent.isEmpty()         ? QFileInfo(recent.front()).absolutePath()
                                       : QDir::homePath();
}

void SiteController::chooseAndOpen()
{
    if (!confirmLeave())
        return;
    if (const std::optional<QString> path = dialogs_->openPath(&window_, startFolder()))
        openSite(*path);
}

bool SiteController::save()
{
    return document_.path().isEmpty() ? saveAs() : writeTo(document_.path());
}

bool SiteController::saveAs()
{
    const data::Site site = site_.current();
    SiteFileChooser chooser(*dialogs_);
    QString written;
    if (saveThroughChooser(chooser, &window_, QDir(startFolder()).filePath(siteFileName(site.name)), writer(site),
                           telling(), &written)
        != SaveResult::Saved)
        return false;
    saved(written, site);
    return true;
}

bool SiteController::writeTo(const QString& path)
{
    const data::Site site = site_.current();
    if (saveToPath(path, writer(site), telling()) != SaveResult::Saved)
        return false;
    saved(path, site);
    return true;
}

FileWriter SiteController::writer(const data::Site& site)
{
    return [site](const QString& path) {
        WriteOutcome outcome;
        outcome.ok = data::saveSiteFile(site, path, outcome.error);
        return outcome;
    };
}

SaveTelling SiteController::telling()
{
    // Only a failure is told, in a message box: the title's change mark going away shows a save.
    SaveTelling tell;
    tell.failed = [this](const QString& error) {
        dialogs_->showMessage(
            &window_, tr("Площадка не сохранена.\n%1\nПрежний файл, если он был, не изменён.").arg(error),
            true);
    };
    return tell;
}

void SiteController::saved(const QString& path, const data::Site& site)
{
    document_.setSaved(path, site);
    rememberRecent(document_.path());
}

bool SiteController::confirmLeave()
{
    if (!document_.isModified())
        return true;
    switch (dialogs_->askUnsaved(&window_, document_.displayName())) {
    case UnsavedAnswer::save: return save();
    case UnsavedAnswer::discard: return true;
    case UnsavedAnswer::cancel: break;
    }
    return false;
}

}  // namespace kadrion
