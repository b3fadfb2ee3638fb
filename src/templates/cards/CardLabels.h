#pragma once

class QLabel;

// Whether a card label shows less than its whole text at its present size: wider than one line
// allows, or (wrapping) taller than the label.
bool cardLabelIsTruncated(const QLabel *label);
