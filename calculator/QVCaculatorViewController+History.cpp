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
// holds `index`.
double sumOfSegment(const QList<ComputeHistory>& rows, qsizetype index) {
    qsizetype start = 0;
    for (qsizetype i = std::min(index, rows.size() - 1); i >= 0; --i) {
        if (rows[i].isNote()) {
            start = i + 1;
            break;
        }
    }
    double sum = 0;
    for (qsizetype i = start; i < rows.size() && !rows[i].isNote(); ++i)
        sum += valueOfRow(rows[i]);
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
    historyTableView_->setRowHeight(kHistoryRowHeight * windowScale_);
    historyTableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    historyTableView_->setAllowsSelection(true);
    historyTableView_->registerCell(QString::fromLatin1(kHistoryCellId), [] {
        return new QVHistoryTableViewCell(QString::fromLatin1(kHistoryCellId));
    });
    historyTableView_->show();
}

void QVCaculatorViewController::reloadParluneHistoryTableViewData() {
    historyPages_.reload();
    if (!historyTableView_)
        return;
    historyTableView_->reloadData();
    if (historyPages_.count() > 0)
        historyTableView_->scrollToRowAtIndexPath(
            {0, int(historyPages_.count() - 1)}, platform::TableView::ScrollPosition::Bottom, true);
}

void QVCaculatorViewController::onHistoryRestoreNotification() {
    reloadParluneHistoryTableViewData();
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
    const ComputeHistory* row = historyPages_.at(indexPath.row);
    platform::Label* label = cell->formulaLabel();
    label->setText(row ? NSString::singleLineString(row->caculationFormula()) : QString());
    cell->setBackgroundColor(platform::Colors::clear());
    const bool note = row && row->isNote();
    label->setFont(platform::Font::system(QVHistoryTableViewCell::kFontSize * windowScale_));
    label->setTextAlignment(note ? Qt::AlignLeft : Qt::AlignRight);
    // A calculation keeps its result in view; a note keeps its start.
    label->setLineBreakMode(note ? Qt::ElideRight : Qt::ElideLeft);
    label->setTextColor(QVSkinUtil::inputTextColorForType(skinType_));
    return cell;
}

void QVCaculatorViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                        const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The actions work on the list as it was shown when the row was tapped.
    const QList<ComputeHistory> shown = historys();
    if (indexPath.row < 0 || indexPath.row >= shown.size())
        return;
    const ComputeHistory row = shown.at(indexPath.row);
    const qsizetype index = indexPath.row;
    const bool note = row.isNote();
    const std::weak_ptr<QVCaculatorViewController> weak = platform::sharedSelf(this);

    auto sheet = std::make_shared<platform::AlertController>(
        row.caculationFormula(), QString(), platform::AlertController::Style::ActionSheet);
    const auto offer = [&sheet](const char* key, std::function<void()> effect) {
        sheet->addAction(
            {localized(key, key), platform::AlertAction::Style::Default,
             [effect = std::move(effect)](const platform::AlertAction&) { effect(); }});
    };
    const auto onScreen =
        [weak](void (QVCaculatorViewController::*effect)(const QList<ComputeHistory>&, qsizetype),
               QList<ComputeHistory> rows, qsizetype at) {
            return [weak, effect, rows = std::move(rows), at] {
                if (const auto self = weak.lock())
                    (self.get()->*effect)(rows, at);
            };
        };
    if (!note)
        offer(kInsertNoteAction,
              onScreen(&QVCaculatorViewController::insertNoteAfterRow, shown, index));
    else
        offer(kEditAction, onScreen(&QVCaculatorViewController::editNoteRow, shown, index));
    if (!note) {
        offer(kSegmentedSummationAction,
              onScreen(&QVCaculatorViewController::segmentedSummation, shown, index));
        offer(kAllSummationAction,
              onScreen(&QVCaculatorViewController::allSummation, shown, index));
        offer(kCopyLineAction, [formula = row.caculationFormula()] {
            platform::Pasteboard::general().setString(formula);
        });
    }
    offer(kCopyAllAction, [shown] { copyAll(shown); });
    offer(kDeleteLineAction, [weak, row] {
        // The row goes even when the screen has gone meanwhile.
        row.deleteRecord();
        if (const auto self = weak.lock())
            self->reloadParluneHistoryTableViewData();
    });
    offer(kCleanAction, onScreen(&QVCaculatorViewController::cleanHistory, shown, index));
    sheet->addAction(
        {localized(kCancelKey, kCancelDefault), platform::AlertAction::Style::Cancel, {}});

    if (platform::Window::isPadIdiom()) {
        if (platform::TableViewCell* cell = tableView->cellForRowAtIndexPath(indexPath)) {
            sheet->setSourceView(cell);
            sheet->setSourceRect(cell->rect());
        }
    }
    present(sheet, true);
}

// Row actions ------------------------------------------------------------------------------------

void QVCaculatorViewController::insertNoteAfterRow(const QList<ComputeHistory>& rows,
                                                   qsizetype index) {
    addNoteSelectedHistory_ = rows.at(index);
    openNoteEditor(std::nullopt);
}

void QVCaculatorViewController::editNoteRow(const QList<ComputeHistory>& rows, qsizetype index) {
    editNoteHistory_ = rows.at(index);
    openNoteEditor(editNoteHistory_->caculationFormula());
}

void QVCaculatorViewController::openNoteEditor(const std::optional<QString>& editedText) {
    auto editor = std::make_shared<AddCalcNoteViewController>();
    editor->setDelegate(platform::sharedSelf(this));
    editor->setResultStr(input_->resultStr());
    if (editedText) {
        editor->setIsEdit(true);
        editor->setOriginalText(*editedText);
    }
    present(std::make_shared<platform::NavigationController>(editor), true);
}

void QVCaculatorViewController::onAddNoteConfirmTouchedForInputText(const QString& text,
                                                                    bool shouldAddNewNote) {
    if (!shouldAddNewNote) {
        if (!editNoteHistory_)
            return;
        editNoteHistory_->setCaculationFormula(text);
        editNoteHistory_->updateRecord();
        reloadParluneHistoryTableViewData();
        return;
    }
    const QDateTime now = platform::Scheduler::shared().now();
    ComputeHistory note;
    note.setCaculationFormula(text);
    note.setCaculationDate(input_->computeDateFormatter().string(now));
    // One millisecond after the chosen row, so that the note sorts directly below it.
    note.setCaculationTime(addNoteSelectedHistory_
                               ? addNoteSelectedHistory_->caculationTime() + 1
                               : qint64(QVCalculatorInputModel::getMillisecondForDate(now)));
    note.setIsNote(true);
    note.insertRecord();
    reloadParluneHistoryTableViewData();
}

void QVCaculatorViewController::segmentedSummation(const QList<ComputeHistory>& rows,
                                                   qsizetype index) {
    showSummation(sumOfSegment(rows, index));
}

void QVCaculatorViewController::allSummation(const QList<ComputeHistory>& rows, qsizetype) {
    showSummation(sumOfCalculations(rows));
}

// The sum becomes the result of an empty line, so the next operator key continues from it.
// Nothing is stored or counted.
void QVCaculatorViewController::showSummation(double sum) {
    input_->cleanParluneInputData();
    input_->cleanParluneOutputData();
    input_->updateParluneResultDisplay();
    const QString result = NSString::decimalNumberWithDouble(sum);
    input_->setResultStr(result);
    QVSoundManager::shareInstance().speechForParluneResultStr(result);
}

void QVCaculatorViewController::copyAll(const QList<ComputeHistory>& rows) {
    QString text;
    for (const ComputeHistory& row : rows)
        text += row.caculationFormula() + u'\n';
    platform::Pasteboard::general().setString(text);
}

// Every shown row, notes included, goes to the recycle bin under one clear time.
void QVCaculatorViewController::cleanHistory(const QList<ComputeHistory>& rows, qsizetype) {
    const QString clearTime =
        input_->clearTimeFormatter().string(platform::Scheduler::shared().now());
    QList<ComputeHistory> cleared = rows;
    for (ComputeHistory& row : cleared) {
        row.setIsCleared(true);
        row.setClearTime(clearTime);
    }
    DBRecordModel::updateRecords(cleared);
    reloadParluneHistoryTableViewData();
}
