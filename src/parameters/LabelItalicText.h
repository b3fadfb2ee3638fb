#pragma once

#include <QString>

class QLabel;

// A label's italic text: the text shown in the italic system font at the label's point size.
// Reading answers the text set so, or "" when the label shows none; setting clears the plain
// text first. `clearItalicText` takes it away and gives the label its own font back.
QString italicText(const QLabel *label);
void setItalicText(QLabel *label, const QString &text);
void clearItalicText(QLabel *label);
