#pragma once

#include "forms/base/BaseFormTableViewCell.h"
#include "forms/controls/ZLRatingView.h"

#include "platform/kit/Label.h"

#include <QPointer>
#include <QVariant>

#include <optional>

// The row of a "Rating" question: its text and a row of stars that the user presses or drags
// across. Each rating chosen goes into the model's value at once, as a whole number.
class RatingTableViewCell : public BaseFormTableViewCell, public ZLRatingViewDelegate
{
public:
    static inline const QString NibName = QStringLiteral("RatingTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("Rating");
    static constexpr int StarFontSize = 31;
    static constexpr int RatingRowHeight = 44;
    static constexpr int RatingRowWidth = 250;
    static constexpr int LineSpacing = 10;

    explicit RatingTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    kit::Label *questionLabel() const { return m_questionLabel; }
    void setQuestionLabel(kit::Label *label);
    ZLRatingView *ratingView() const { return m_ratingView; }
    void setRatingView(ZLRatingView *view);

    void draw() override;
    void awakeFromNib() override;
    void prepareForReuse() override;

    // The star glyphs of the skin's symbol font, both in the answer colour.
    void setLabels();
    void ratingViewValueDidChange(ZLRatingView *ratingView) override;

    // The stars a stored answer shows: a number holding a whole number; none for anything else
    // (no answer, a text, a fraction, a boolean). Values beyond an int are kept at its ends.
    static std::optional<int> storedRating(const QVariant &value);

    // A cell of the file "RatingTableViewCell".
    static RatingTableViewCell *build();

protected:
    int cardContentHeightForWidth(int width) const override;
    void layoutCardContent(const QRect &bounds) override;

private:
    QPointer<kit::Label> m_questionLabel;
    QPointer<ZLRatingView> m_ratingView;
};
