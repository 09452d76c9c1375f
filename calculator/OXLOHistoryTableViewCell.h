#pragma once

#include "calculator/CCHistoryTableViewCellDelegate.h"
#include "calculator/history/ComputeHistory.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <memory>

namespace platform {
class Button;
class Label;
} // namespace platform

// One row of the themed history list: the line on top, below it the day, the note and the
// result, and a note button on the left. Its edit-menu actions and note button go to the
// delegate; with the delegate gone they do nothing.
//
// Object names for drivers: "historyFormulaLabel", "historyDateLabel", "historyResultLabel",
// "historyNoteLabel", "editNoteButton".
class OXLOHistoryTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr char kCopyResultAction[] = "copyResult:";
    static constexpr char kUseResultAction[] = "useResult:";

    explicit OXLOHistoryTableViewCell(const QString& reuseIdentifier = {},
                                      QWidget* parent = nullptr);

    const ComputeHistory& history() const { return history_; }
    void setHistory(const ComputeHistory& history) { history_ = history; }

    platform::Label* formulaLabel() const { return formulaLabel_; }
    platform::Label* calcDateLabel() const { return calcDateLabel_; }
    platform::Label* resultLabel() const { return resultLabel_; }
    platform::Label* noteLabel() const { return noteLabel_; }
    platform::Button* editNoteButton() const { return editNoteButton_; }

    // Text and layout at this multiple of their phone size.
    void setScale(double scale);

    std::weak_ptr<CCHistoryTableViewCellDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<CCHistoryTableViewCellDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // "copyResult:" and "useResult:" only.
    bool canPerformAction(const QString& action) override;
    void performAction(const QString& action) override;

    void copyResult();
    void useResult();
    void onEditNoteTouched();

protected:
    void layoutContent() override;

private:
    ComputeHistory history_;
    QPointer<platform::Label> formulaLabel_;
    QPointer<platform::Label> calcDateLabel_;
    QPointer<platform::Label> resultLabel_;
    QPointer<platform::Label> noteLabel_;
    QPointer<platform::Button> editNoteButton_;
    std::weak_ptr<CCHistoryTableViewCellDelegate> delegate_;
    double scale_ = 1;
};
