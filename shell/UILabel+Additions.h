#pragma once

class QLabel;

// Label helpers of the shell, in a namespace named after the platform's label class; the label
// comes first.
namespace UILabel {

// Where the text stands in a taller label: 0 top, 1 middle, 2 bottom; any other value draws it
// in the middle, as an unset label does. A label never set answers its current alignment
// (middle unless set otherwise) and keeps that answer.
int textVerticalAlignment(QLabel* label);
void setTextVerticalAlignment(QLabel* label, int alignment);

// Frame width (and height) to what the text needs in the label's font: within `maxWidth`, or
// without a limit.
void adjustsWidthToFitText(QLabel* label, double maxWidth);
void adjustsWidthToFitText(QLabel* label);
void adjustsSizeToFitText(QLabel* label, double maxWidth);
// Frame height for the text on unlimited width.
void adjustsHeightToFitText(QLabel* label);

} // namespace UILabel
