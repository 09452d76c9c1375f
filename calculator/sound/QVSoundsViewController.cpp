/*
 * Lists the button sounds in one section and the speed row in another, and applies a choice as
 * soon as it is tapped. The localized titles are built once at load and then serve as the link
 * from a row to its mode: row to title, title to position, position to number in
 * QVSounds::soundsTypes(). A tap stores the number, reloads the list so that the checkmark moves,
 * and plays a sample through QVSoundManager.
 */
#include "calculator/sound/QVSoundsViewController.h"

#include "calculator/sound/QVSoundManager.h"
#include "calculator/sound/QVSoundSpeedTableViewCell.h"
#include "calculator/sound/QVSounds.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "shell/AppKelvorOxloLocalizeUtil.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/KelvorQVSettingsAppConfig.h"
#include "shell/UITableView+Additions.h"

#include <algorithm>

namespace {

// A section with another number is treated as the speed section.
constexpr int kSoundsSection = 0;
constexpr char kSoundsHeader[] = "Sounds";
constexpr char kSpeechRate[] = "Speech rate";

// Row titles by key and default, in button-sound order.
constexpr struct {
    // The rows must keep the order of QVSounds::soundsTypes(), since the position of a title
    // selects the number that gets stored.
    const char* key;
    const char* defaultText;
} kSoundTitles[] = {
    {"Silent", "Silent"},
    {"sound_dada", "Da Da"},
    {"sound_dongdong", "Dong Dong"},
    {"Piano sound", "Piano sound"},
    {"Voice broadcast", "Voice broadcast"},
};

// The key whose file is each mode's sample.
QString sampleKey(qint64 sound) {
    // Speech samples "6.mp3" and the piano "piano/P_1.mp3"; for the two clicks the key makes no
    // difference.
    return QString::fromLatin1(sound == QVSoundTypeSpeech ? "6" : "1");
}

} // namespace

void QVSoundsViewController::viewDidLoad() {
    KelvorBaseViewController::viewDidLoad();
    // Emptied first, so that loading the view again does not list the sounds twice.
    sounds_.clear();
    for (const auto& title : kSoundTitles)
        sounds_.append(KelvorOxloLocalizeUtil::localizedStringForKey(
            QString::fromLatin1(title.key), QString::fromLatin1(title.defaultText)));

    // The titles are ready before the table is given this object as its source, so its first
    // question about rows gets the full count.
    platform::TableView* table =
        UITableView::addGroupedTable(view(), QStringLiteral("soundsList"), this, this);
    // Registered with a factory, so cellForRowAtIndexPath can return a dequeued speed row without
    // making one itself. The sound rows are not registered and are made there by hand.
    table->registerCell(QString::fromLatin1(kSpeedCellIdentifier), [] {
        return new QVSoundSpeedTableViewCell(QString::fromLatin1(kSpeedCellIdentifier));
    });
    tableView_ = table;
    platform::View::setBackgroundColor(view(), platform::Colors::systemBackground());
}

std::optional<qint64> QVSoundsViewController::soundTypeForTitle(const QString& title) const {
    // The first match wins, so two modes whose translations were equal would both give the earlier
    // one. Titles have to differ in each language.
    const qsizetype index = sounds_.indexOf(title);
    if (index < 0)
        return std::nullopt;
    // The title in third place has index 2 and gives QVSoundTypeDongdong. Should the list be
    // shorter than the titles, the index itself is the number.
    return QVSounds::soundsTypes().value(index, index);
}

void QVSoundsViewController::checkAndShowNetworkAlertIfNeeded() {
    KelvorQVSettingsAppConfig& config = KelvorQVSettingsAppConfig::shareInstance();
    if (!config.internetConnected())
        config.showTurnOnWirelessDataSettingsAlertView();
}

void QVSoundsViewController::setBannerAdViewHeight(double height) {
    fitAboveBanner(tableView_, height);
}

int QVSoundsViewController::numberOfSectionsInTableView(platform::TableView*) {
    return 2;
}

int QVSoundsViewController::numberOfRowsInSection(platform::TableView*, int section) {
    return section == kSoundsSection ? int(sounds_.size()) : 1;
}

QString QVSoundsViewController::titleForHeaderInSection(platform::TableView*, int section) {
    if (section == kSoundsSection)
        return KelvorOxloLocalizeUtil::localizedStringForKey(kSoundsHeader);
    return AppKelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(kSpeechRate),
                                                            QString::fromLatin1(kSpeechRate));
}

double QVSoundsViewController::heightForRowAtIndexPath(platform::TableView*,
                                                       const platform::IndexPath& indexPath) {
    // The speed row's 95 holds the slider and the button, 34 each, and leaves 27 for space around
    // them.
    return indexPath.section == kSoundsSection ? kSoundRowHeight : kSpeedRowHeight;
}

platform::TableViewCell*
QVSoundsViewController::cellForRowAtIndexPath(platform::TableView* tableView,
                                              const platform::IndexPath& indexPath) {
    if (indexPath.section != kSoundsSection)
        return tableView->dequeueReusableCell(QString::fromLatin1(kSpeedCellIdentifier));
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    platform::TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    // Null means there was no old cell to reuse.
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
    // A row out of range gives an empty title, which has no mode and therefore no checkmark.
    const QString title = sounds_.value(indexPath.row);
    cell->textLabel()->setText(title);
    const std::optional<qint64> sound = soundTypeForTitle(title);
    // An empty optional equals no number. None is set explicitly, because a reused cell may still
    // carry the checkmark of its former row.
    cell->setAccessoryType(sound == QVSounds::selectedSound()
                               ? platform::TableViewCell::AccessoryType::Checkmark
                               : platform::TableViewCell::AccessoryType::None);
    if (sound == QVSoundTypeSpeech)
        cell->detailTextLabel()->setText({});
    return cell;
}

void QVSoundsViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                     const platform::IndexPath& indexPath) {
    // Done before the section test, so that a tap on the speed row does not stay highlighted
    // either.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != kSoundsSection)
        return;
    const std::optional<qint64> sound = soundTypeForTitle(sounds_.value(indexPath.row));
    if (!sound)
        return;
    // Must come before reloadData, as the cells read the stored number to place the checkmark.
    QVSounds::selectSound(*sound);
    tableView->reloadData();
    // Silence has no sample, and asking for its path would return the Dada click.
    if (*sound == QVSoundTypeSilent)
        return;
    // The sample is a recorded file in speech mode too, so it needs no network. If the file is
    // missing, playSound just stops the previous sound.
    QVSoundManager::shareInstance().playSound(
        QVSounds::pathForParluneAlarmSound(*sound, sampleKey(*sound)));
    // Of the modes, speech alone can need the network, for keys without recordings and for
    // results.
    if (*sound == QVSoundTypeSpeech)
        checkAndShowNetworkAlertIfNeeded();
}
