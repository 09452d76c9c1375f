// The colour-skin screen's history list and the actions offered for its rows.

#include "calculator/QVCaculatorViewController.h"

#include "calculator/NSString+DecimalNumber.h"
#include "calculator/QVCalculatorInputModel.h"
#include "calculator/QVHistoryTableViewCell.h"
#include "calculator/history/AddCalcNoteViewController.h"
#include "calculator/sound/QVSoundManager.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/KelvorOxloLocalizeUtil.h"

#include <algorithm>

namespace {

// The action sheet's choices, each its own localisation key and default.
constexpr char kInsertNoteAction[] = "Insert notes&segments";
constexpr char kEditAction[] = "Edit";
constexpr char kSegmentedSummationAction[] = "Segmented summation";
constexpr char kAllSummationAction[] = "All summation";
constexpr char kCopyLineAction[] = "Copy this line";
constexpr char kCopyAllAction[] = "Copy all";
constexpr char kDeleteLineAction[] = "Delete this line";
constexpr char kCleanAction[] = "Clean";
// The other actions use their English text as both key and default; this key differs from its
// text, so it needs a default of its own.
constexpr char kCancelKey[] = "cancel";
constexpr char kCancelDefault[] = "Cancel";

QString localized(const char* key, const char* fallback) {
    return KelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(key),
                                                         QString::fromLatin1(fallback));
}

// What a row adds to a sum: its stored result text read as a number, else its numeric result
// (0 in every row the calculator writes). Failed calculations and unreadable texts count 0.
double valueOfRow(const ComputeHistory& row) {
    if (row.calcResult().isEmpty())
        return double(row.caculationResult());
    return NSString::doubleValueOfResult(row.calcResult()).value_or(0);
}

// Notes split the list into segments; the sum runs over the calculations of the segment that
// holds the row with `key`, or would hold it where it has left the list.
double sumOfSegment(const QList<ComputeHistory>& rows, const ComputeHistory::Key& key) {
    // A binary search, so the rows have to be in ascending order of key. For a row that has left
    // the list it gives the place where the row would stand, which may be the end.
    const auto at = std::partition_point(
        rows.begin(), rows.end(), [&key](const ComputeHistory& row) { return row.key() < key; });
    auto start = at;
    // Steps back until the row before is a note or the list begins. For the rows 5, 7, note, 3, 4
    // with the 4 tapped, start moves to the 3 and stops at the note, and the sum is 3 + 4 = 7;
    // with the 7 tapped it moves to the 5 and the sum is 12.
    while (start != rows.begin() && !std::prev(start)->isNote())
        --start;
    double sum = 0;
    // Runs from the segment's first row and not from the tapped one, so every row of a segment
    // gives the same sum.
    for (auto row = start; row != rows.end() && !row->isNote(); ++row)
        sum += valueOfRow(*row);
    return sum;
}

double sumOfCalculations(const QList<ComputeHistory>& rows) {
    double sum = 0;
    for (const ComputeHistory& row : rows)
        if (!row.isNote())
            sum += valueOfRow(row);
    return sum;
}

} // namespace

// Needs historyPlaceholderView_ from buildViews(). Code that can run before this method, such as
// layoutParluneContent() and the reload, checks historyTableView_ for null.
void QVCaculatorViewController::setupHistoryTableView() {
    historyTableView_ =
        new platform::TableView(platform::TableView::Style::Plain, historyPlaceholderView_);
    historyTableView_->setObjectName(QStringLiteral("historyList"));
    historyTableView_->setGeometry(historyPlaceholderView_->rect());
    platform::View::setAutoresizingMask(historyTableView_, platform::View::FlexibleWidth |
                                                               platform::View::FlexibleHeight);
    historyTableView_->setDataSource(this);
    historyTableView_->setDelegate(this);
    historyTableView_->setBackgroundColor(platform::Colors::clear());
    // Rows keep the full width; the list still scrolls by wheel.
    historyTableView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An empty footer: no separators below the last row.
    auto* footer = new QWidget;
    footer->resize(0, 0);
    historyTableView_->setTableFooterView(footer);
    // Set for the scale known now; layoutParluneContent() sets it again whenever the scale
    // changes.
    historyTableView_->setRowHeight(kHistoryRowHeight * windowScale_);
    historyTableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    historyTableView_->setAllowsSelection(true);
    // cellForRowAtIndexPath() casts the cells it gets under this identifier without a check, so
    // this factory must go on making QVHistoryTableViewCells.
    historyTableView_->registerCell(QString::fromLatin1(kHistoryCellId), [] {
        return new QVHistoryTableViewCell(QString::fromLatin1(kHistoryCellId));
    });
    // A child widget added to a parent that is already visible stays hidden until it is shown
    // explicitly.
    historyTableView_->show();
}

void QVCaculatorViewController::reloadParluneHistoryTableViewData() {
    // The rows are read again before the table is told, because the table takes its row count and
    // contents from historyPages_.
    historyPages_.reload();
    if (!historyTableView_)
        return;
    historyTableView_->reloadData();
    // An empty list has no last row: the index would be -1.
    if (historyPages_.count() > 0)
        historyTableView_->scrollToRowAtIndexPath(
            {0, int(historyPages_.count() - 1)}, platform::TableView::ScrollPosition::Bottom, true);
}

void QVCaculatorViewController::onHistoryRestoreNotification() {
    // The notification does not say which rows came back, so the whole list is read again.
    reloadParluneHistoryTableViewData();
}

void QVCaculatorViewController::onHistoryChangeNotification(
    const std::optional<ComputeHistory::Key>& stored) {
    // A single row is inserted only if its key is known and historyPages_ takes it in; otherwise
    // the full reload brings the list up to date.
    if (!stored || !historyPages_.add(*stored)) {
        reloadParluneHistoryTableViewData();
        return;
    }
    if (!historyTableView_)
        return;
    // add() has already counted the new row, so the last index is the new one: a list that grew
    // from 5 to 6 rows inserts row 5. The table has to hear of the row after historyPages_ has it,
    // since it asks numberOfRowsInSection() for the total.
    const platform::IndexPath newest{0, int(historyPages_.count() - 1)};
    historyTableView_->insertRowsAtIndexPaths({newest});
    historyTableView_->scrollToRowAtIndexPath(newest, platform::TableView::ScrollPosition::Bottom,
                                              true);
}

int QVCaculatorViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(historyPages_.count());
}

platform::TableViewCell*
QVCaculatorViewController::cellForRowAtIndexPath(platform::TableView* tableView,
                                                 const platform::IndexPath& indexPath) {
    // The only cells registered under this identifier are QVHistoryTableViewCells.
    auto* cell = static_cast<QVHistoryTableViewCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(kHistoryCellId)));
    // The row can be null; the cell is then filled with an empty text and laid out like a
    // calculation.
    const ComputeHistory* row = historyPages_.at(indexPath.row);
    platform::Label* label = cell->formulaLabel();
    label->setText(row ? NSString::singleLineString(row->caculationFormula()) : QString());
    // A reused cell still has the look of the row it showed before, so the font, alignment,
    // shortening and colours are set for notes and calculations alike.
    cell->setBackgroundColor(platform::Colors::clear());
    const bool note = row && row->isNote();
    label->setFont(platform::Font::system(QVHistoryTableViewCell::kFontSize * windowScale_));
    label->setTextAlignment(note ? Qt::AlignLeft : Qt::AlignRight);
    // A calculation keeps its result in view; a note keeps its start.
    label->setLineBreakMode(note ? Qt::ElideRight : Qt::ElideLeft);
    // The colour is read when the cell is filled, so a new skin reaches the rows only through a
    // reload, as in viewWillAppear().
    label->setTextColor(QVSkinUtil::inputTextColorForType(skinType_));
    return cell;
}

void QVCaculatorViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                        const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The actions work on the rows the list showed when the row was tapped, each found again
    // by its key: rows stored elsewhere since are not touched, rows gone since are skipped.
    const ComputeHistory* tapped = historyPages_.at(indexPath.row);
    if (!tapped)
        return;
    // Copied, because the sheet's actions run later, when a reload may have replaced the row that
    // the pointer refers to.
    const ComputeHistory row = *tapped;
    const HistoryListPages::Shown shown = historyPages_.shown();
    const bool note = row.isNote();
    // The sheet's handlers hold the screen weakly: they don't keep it alive, and those that need
    // it do nothing once it is gone.
    const std::weak_ptr<QVCaculatorViewController> weak = platform::sharedSelf(this);

    auto sheet = std::make_shared<platform::AlertController>(
        row.caculationFormula(), QString(), platform::AlertController::Style::ActionSheet);
    // The reference to the sheet is used only during this call. The stored handler captures just
    // the effect, so the sheet does not end up owning itself.
    const auto offer = [&sheet](const char* key, std::function<void()> effect) {
        sheet->addAction(
            {localized(key, key), platform::AlertAction::Style::Default,
             [effect = std::move(effect)](const platform::AlertAction&) { effect(); }});
    };
    // Wraps a member function as an action. The outer lambda refers to the local snapshot and row,
    // but the one it returns holds copies of both, so it stays valid after this method has
    // returned.
    const auto onScreen = [weak, &shown, &row](void (QVCaculatorViewController::*effect)(
                              const HistoryListPages::Shown&, const ComputeHistory&)) {
        return [weak, effect, shown, row] {
            if (const auto self = weak.lock())
                (self.get()->*effect)(shown, row);
        };
    };
    // A calculation can get a note below it, be summed and be copied alone; a note can be edited
    // instead. Copying all, deleting and cleaning are offered for both.
    if (!note)
        offer(kInsertNoteAction, onScreen(&QVCaculatorViewController::insertNoteAfterRow));
    else
        offer(kEditAction, onScreen(&QVCaculatorViewController::editNoteRow));
    if (!note) {
        offer(kSegmentedSummationAction, onScreen(&QVCaculatorViewController::segmentedSummation));
        offer(kAllSummationAction, onScreen(&QVCaculatorViewController::allSummation));
        // Holds only the text, so copying works without the screen or the stored row.
        offer(kCopyLineAction, [formula = row.caculationFormula()] {
            platform::Pasteboard::general().setString(formula);
        });
    }
    offer(kCopyAllAction, [shown] { copyAll(HistoryListPages::rows(shown)); });
    // The record is looked up again by its key when the action runs, so a row that has gone by
    // then is passed over. The list is reloaded in either case.
    offer(kDeleteLineAction, [weak, key = row.key()] {
        // The row goes even when the screen has gone meanwhile.
        if (const std::optional<ComputeHistory> listed = ComputeHistory::findListedRow(key))
            listed->deleteRecord();
        if (const auto self = weak.lock())
            self->reloadParluneHistoryTableViewData();
    });
    offer(kCleanAction, onScreen(&QVCaculatorViewController::cleanHistory));
    sheet->addAction(
        {localized(kCancelKey, kCancelDefault), platform::AlertAction::Style::Cancel, {}});

    // On a pad the sheet is anchored to the tapped row's cell. If the table has no cell for that
    // row at this moment, the sheet is presented without an anchor.
    if (platform::Window::isPadIdiom()) {
        if (platform::TableViewCell* cell = tableView->cellForRowAtIndexPath(indexPath)) {
            sheet->setSourceView(cell);
            sheet->setSourceRect(cell->rect());
        }
    }
    present(sheet, true);
}

// Row actions ------------------------------------------------------------------------------------

void QVCaculatorViewController::insertNoteAfterRow(const HistoryListPages::Shown&,
                                                   const ComputeHistory& row) {
    // Kept until the editor answers: onAddNoteConfirmTouchedForInputText() takes the new note's
    // time from this row.
    addNoteSelectedHistory_ = row;
    openNoteEditor(std::nullopt);
}

void QVCaculatorViewController::editNoteRow(const HistoryListPages::Shown&,
                                            const ComputeHistory& row) {
    // Kept for the editor's answer, which uses only its key to find the record again.
    editNoteHistory_ = row;
    openNoteEditor(row.caculationFormula());
}

void QVCaculatorViewController::openNoteEditor(const std::optional<QString>& editedText) {
    auto editor = std::make_shared<AddCalcNoteViewController>();
    editor->setDelegate(platform::sharedSelf(this));
    editor->setResultStr(input_->resultStr());
    // The presence of a text chooses editing, not its content: an empty note is still edited,
    // while nullopt starts a new one.
    if (editedText) {
        editor->setIsEdit(true);
        editor->setOriginalText(*editedText);
    }
    present(std::make_shared<platform::NavigationController>(editor), true);
}

// The editor's answer for both of its uses: the flag tells a new note from a changed one.
void QVCaculatorViewController::onAddNoteConfirmTouchedForInputText(const QString& text,
                                                                    bool shouldAddNewNote) {
    if (!shouldAddNewNote) {
        if (!editNoteHistory_)
            return;
        // The note as stored now, while it is still listed.
        if (std::optional<ComputeHistory> edited =
                ComputeHistory::findListedRow(editNoteHistory_->key())) {
            // Only the text is replaced; the note's stored date and time stay as they were.
            edited->setCaculationFormula(text);
            edited->updateRecord();
        }
        reloadParluneHistoryTableViewData();
        return;
    }
    // Read once, so that the date text and the fallback time describe the same moment.
    const QDateTime now = platform::Scheduler::shared().now();
    ComputeHistory note;
    note.setCaculationFormula(text);
    // The date is that of writing the note, while its time below follows the chosen row: a note
    // put under a row with time 5000 gets 5001, whatever the clock says.
    note.setCaculationDate(input_->computeDateFormatter().string(now));
    // One millisecond after the chosen row, so that the note sorts directly below it.
    note.setCaculationTime(addNoteSelectedHistory_
                               ? addNoteSelectedHistory_->caculationTime() + 1
                               : qint64(QVCalculatorInputModel::getMillisecondForDate(now)));
    // Has to be set before the record is inserted: the flag is what makes the row a segment
    // boundary, keeps it out of the sums and aligns it left.
    note.setIsNote(true);
    note.insertRecord();
    reloadParluneHistoryTableViewData();
}

void QVCaculatorViewController::segmentedSummation(const HistoryListPages::Shown& shown,
                                                   const ComputeHistory& row) {
    // The tapped row may have left the list since the sheet opened; sumOfSegment() then still
    // finds its segment from the key.
    showSummation(sumOfSegment(HistoryListPages::rows(shown), row.key()));
}

void QVCaculatorViewController::allSummation(const HistoryListPages::Shown& shown,
                                             const ComputeHistory&) {
    showSummation(sumOfCalculations(HistoryListPages::rows(shown)));
}

// The sum becomes the result of an empty line, so the next operator key continues from it.
// Nothing is stored or counted.
void QVCaculatorViewController::showSummation(double sum) {
    input_->cleanParluneInputData();
    input_->cleanParluneOutputData();
    input_->updateParluneResultDisplay();
    const QString result = NSString::decimalNumberWithDouble(sum);
    // Set after both cleanings and the display's update, so that nothing they do to the result
    // replaces the sum.
    input_->setResultStr(result);
    QVSoundManager::shareInstance().speechForParluneResultStr(result);
}

void QVCaculatorViewController::copyAll(const QList<ComputeHistory>& rows) {
    QString text;
    // Each row ends with a line break, the last one too. The formulas are copied as stored, not in
    // the single-line form the cells show.
    for (const ComputeHistory& row : rows)
        text += row.caculationFormula() + u'\n';
    platform::Pasteboard::general().setString(text);
}

// Every shown row still listed, notes included, goes to the recycle bin under one clear time.
void QVCaculatorViewController::cleanHistory(const HistoryListPages::Shown& shown,
                                             const ComputeHistory&) {
    const QString clearTime =
        input_->clearTimeFormatter().string(platform::Scheduler::shared().now());
    // These are copies, so marking them changes nothing in the list until updateRecords() has
    // written them and the reload has read them back.
    QList<ComputeHistory> cleared = HistoryListPages::rows(shown);
    for (ComputeHistory& row : cleared) {
        row.setIsCleared(true);
        row.setClearTime(clearTime);
    }
    DBRecordModel::updateRecords(cleared);
    reloadParluneHistoryTableViewData();
}
