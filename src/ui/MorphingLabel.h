#pragma once

#include "platform/kit/Label.h"

// A label whose text changes fade from the old text into the new one while morphing is on.
class MorphingLabel : public kit::Label
{
public:
    explicit MorphingLabel(QWidget *parent = nullptr);

    bool isMorphingEnabled() const { return m_morphingEnabled; }
    void setMorphingEnabled(bool enabled) { m_morphingEnabled = enabled; }
    // Shows the new text at once when hidden or not morphing.
    void setText(const QString &text);

private:
    bool m_morphingEnabled = false;
};
