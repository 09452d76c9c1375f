#pragma once

#include <QString>

// Told by the note editor when the user confirms a text that is not empty.
class AddCalcNoteViewControllerDelegate {
public:
    virtual ~AddCalcNoteViewControllerDelegate() = default;

    // `shouldAddNewNote`: YES for a new note, NO for a new text of the note being edited.
    virtual void onAddNoteConfirmTouchedForInputText(const QString& text,
                                                     bool shouldAddNewNote) = 0;
};
