/*
 * Replaces a label's text at once or within a 0.3-second cross-dissolve; setting the text it
 * already has does nothing, so no fade starts.
 */
#include "ui/MorphingLabel.h"

#include "platform/kit/View.h"

MorphingLabel::MorphingLabel(QWidget *parent) : kit::Label({}, parent)
{
}

void MorphingLabel::setText(const QString &text)
{
    if (text == kit::Label::text())
        return;
    if (!m_morphingEnabled || !isVisible()) {
        kit::Label::setText(text);
        return;
    }
    // Guards the block against running after the label is destroyed.
    QPointer<MorphingLabel> self(this);
    kit::transition(this, 0.3, kit::AnimationOptionTransitionCrossDissolve, [self, text] {
        if (self)
            self->kit::Label::setText(text);
    });
}
