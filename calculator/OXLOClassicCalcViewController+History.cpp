// The history list of the themed calculator screen.

#include "calculator/NSString+DecimalNumber.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/OXLOHistoryTableViewCell.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "shell/KelvorOxloLocalizeUtil.h"

#include <QLineEdit>

namespace {

// One text serves three places: the note button's accessible name, the dialog's title and the
// field's placeholder.
constexpr char kTakeNotesKey[] = "Take notes";
constexpr char kCancelKey[] = "cancel";
constexpr char kCancelDefault[] = "Cancel";
constexpr char kOkKey[] = "OK";
constexpr char kDeleteKey[] = "Delete";

} // namespace

// Needs historyRecordPlaceholderView_, so buildViews() has to run first.
void OXLOClassicCalcViewController::setupHistoryTableView() {
    auto* table = new platform::TableView(platform::TableView::Style::Plain);
    table->setObjectName(QStringLiteral("historyList"));
    // The screen's layout keeps it filling the placeholder.
    table->setGeometry(historyRecordPlaceholderView_->rect());
    table->setDelegate(this);
    table->setDataSource(this);
    platform::View::addSubview(historyRecordPlaceholderView_, table);
    // Set before the two calls near the end: both layoutParluneContent() and the reload pass over
    // the table while this pointer is null.
    historyTableView_ = table;

    table->setBackgroundColor(Qt::transparent);
    // An empty footer: no separators below the last row.
    auto* footer = new QWidget;
    footer->setGeometry(0, 0, 0, 0);
    table->setTableFooterView(footer);
    // The layout sets the row height only when the scale changes. A layout has already run by now,
    // so the new table must take the current scale here.
    table->setRowHeight(kHistoryRowHeight * historyScale_);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    table->setAllowsSelection(true);
    // The factory captures the translated name, so the text is looked up once and not for every
    // cell it makes.
    table->registerCell(QString::fromLatin1(kHistoryCellId),
                        [noteName = KelvorOxloLocalizeUtil::localizedStringForKey(kTakeNotesKey)] {
                            auto* cell =
                                new OXLOHistoryTableViewCell(QString::fromLatin1(kHistoryCellId));
                            cell->editNoteButton()->setAccessibleName(noteName);
                            return cell;
                        });
    // Gives the table its bottom inset, which keeps the last row clear of the move-up button.
    layoutParluneContent();
    reloadParluneHistoryTableViewData();
    // The keypad covers the list until it slides away.
    table->hide();
}

// The pages are read again before the table is told, because the row count and the cells both come
// from historyPages_. Without a table only the pages are refreshed.
void OXLOClassicCalcViewController::reloadParluneHistoryTableViewData() {
    historyPages_.reload();
    if (historyTableView_)
        historyTableView_->reloadData();
}

// With a key that historyPages_ accepts, one row is inserted at the top and the other rows stay as
// they are. Without a key, or when add() refuses it, the whole list is read again. The pages must
// hold the new record before the table inserts its row, or the row count would not match.
void OXLOClassicCalcViewController::onHistoryChangeNotification(
    const std::optional<ComputeHistory::Key>& stored) {
    if (!stored || !historyPages_.add(*stored))
        reloadParluneHistoryTableViewData();
    else if (historyTableView_)
        historyTableView_->insertRowsAtIndexPaths({{0, 0}});
}

int OXLOClassicCalcViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(historyPages_.count());
}

platform::TableViewCell*
OXLOClassicCalcViewController::cellForRowAtIndexPath(platform::TableView* tableView,
                                                     const platform::IndexPath& indexPath) {
    // The only cells registered under this identifier are OXLOHistoryTableViewCells.
    auto* cell = static_cast<OXLOHistoryTableViewCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(kHistoryCellId)));
    // A row the pages cannot supply gives null. The cell is then filled from an empty record, so
    // the table still gets a cell.
    const ComputeHistory* shown = historyPages_.at(indexPath.row);
    const ComputeHistory record = shown ? *shown : ComputeHistory();
    // A dequeued cell may still show another row, so each label, colour and the record are set
    // again on every call.
    cell->setScale(historyScale_);
    cell->formulaLabel()->setTextAlignment(Qt::AlignRight);
    cell->formulaLabel()->setTextColor(Qt::black);
    // Only the labels get one-line text ("1+2\n+3" shows as "1+2 +3"). The record handed to
    // setHistory() keeps its line breaks for copying and for the note dialog.
    cell->formulaLabel()->setText(NSString::singleLineString(record.caculationFormula()));
    cell->calcDateLabel()->setText(record.caculationDate());
    cell->resultLabel()->setText(record.calcResult());
    cell->noteLabel()->setText(NSString::singleLineString(record.noteStr()));
    cell->setBackgroundColor(Qt::white);
    cell->setHistory(record);
    cell->setDelegate(platform::sharedSelf(this));
    cell->calcDateLabel()->setTextColor(Qt::black);
    cell->resultLabel()->setTextColor(Qt::black);
    cell->noteLabel()->setTextColor(Qt::black);
    return cell;
}

void OXLOClassicCalcViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                            const platform::IndexPath& indexPath) {
    // The highlight is taken away at once, so a tap leaves no row selected.
    tableView->deselectRowAtIndexPath(indexPath, true);
}

bool OXLOClassicCalcViewController::shouldShowMenuForRowAtIndexPath(platform::TableView*,
                                                                    const platform::IndexPath&) {
    return true;
}

bool OXLOClassicCalcViewController::canPerformAction(platform::TableView*, const QString& action,
                                                     const platform::IndexPath&) {
    return action == QLatin1String(OXLOHistoryTableViewCell::kCopyResultAction) ||
           action == QLatin1String(OXLOHistoryTableViewCell::kUseResultAction);
}

void OXLOClassicCalcViewController::historyTableViewCell(OXLOHistoryTableViewCell* cell,
                                                         const QString& action) {
    if (action == QLatin1String(OXLOHistoryTableViewCell::kCopyResultAction))
        platform::Pasteboard::general().setString(cell->history().caculationFormula());
}

void OXLOClassicCalcViewController::onEditNoteForHistoryTableViewCell(
    OXLOHistoryTableViewCell* cell) {
    // A copy, because the cell may be reused for another record while the dialog is open.
    const ComputeHistory record = cell->history();
    const QString title = KelvorOxloLocalizeUtil::localizedStringForKey(kTakeNotesKey);
    auto alert = std::make_shared<platform::AlertController>(
        title, record.caculationFormula(), platform::AlertController::Style::Alert);
    alert->addTextField([title, note = record.noteStr()](QLineEdit* field) {
        field->setPlaceholderText(title);
        field->setText(note);
    });
    alert->addAction({KelvorOxloLocalizeUtil::localizedStringForKey(kCancelKey, kCancelDefault),
                      platform::AlertAction::Style::Cancel, nullptr});
    const auto weakSelf = platform::weakSelf(this);
    // The alert holds its actions, so a shared pointer captured in one of them would keep the
    // alert alive in a cycle.
    const std::weak_ptr<platform::AlertController> weakAlert = alert;
    alert->addAction({KelvorOxloLocalizeUtil::localizedStringForKey(kOkKey),
                      platform::AlertAction::Style::Default,
                      [weakSelf, weakAlert, record](const platform::AlertAction&) {
                          const auto shown = weakAlert.lock();
                          if (!shown || shown->textFields().isEmpty())
                              return;
                          // The row as stored now, while it is still listed.
                          std::optional<ComputeHistory> noted =
                              ComputeHistory::findListedRow(record.key());
                          // Only the note is replaced on the freshly read row, so other changes
                          // made to it in the meantime survive. A record deleted while the dialog
                          // was open is not brought back.
                          if (noted) {
                              noted->setNoteStr(shown->textFields().first()->text());
                              noted->updateRecord();
                          }
                          // The note is stored even if the screen has gone by now; only the
                          // refresh of the list needs it.
                          if (const auto self = weakSelf.lock())
                              self->reloadParluneHistoryTableViewData();
                      }});
    present(alert, true);
}

QList<platform::TableViewRowAction>
OXLOClassicCalcViewController::editActionsForRowAtIndexPath(platform::TableView*,
                                                            const platform::IndexPath&) {
    // The handler may run after the screen has gone, so it holds no strong reference to it.
    const auto weakSelf = platform::weakSelf(this);
    platform::TableViewRowAction remove;
    remove.style = platform::TableViewRowAction::Style::Normal;
    remove.title = KelvorOxloLocalizeUtil::localizedStringForKey(kDeleteKey);
    remove.backgroundColor = Qt::red;
    remove.handler = [weakSelf](const platform::TableViewRowAction&,
                                const platform::IndexPath& row) {
        const auto self = weakSelf.lock();
        // The record is looked up when the action runs, from the index path passed in, so it
        // reflects the pages as they are then.
        const ComputeHistory* shown = self ? self->historyPages_.at(row.row) : nullptr;
        if (!shown)
            return;
        // The pointer comes from historyPages_, so it must not be used after the reload below.
        if (const std::optional<ComputeHistory> listed =
                ComputeHistory::findListedRow(shown->key()))
            listed->deleteRecord();
        // Puts the row's open action away without animation before its row disappears.
        self->historyTableView_->setEditing(false, false);
        // Runs even when the record was no longer found, so a stale row leaves the list too.
        self->reloadParluneHistoryTableViewData();
    };
    return {remove};
}
