// The built-in artwork and the sample publisher's pictures, by the names they are kept under: what
// the generator writes and what the check that the committed pictures agree with it compares.

#include "Artwork.h"

namespace artwork {

// Draws artwork in memory and pairs each finished picture with the file name it is kept under;
// nothing is written to disk here. This function covers the app's own pictures and
// samplePublisherImages() the sample logos and portraits. Both draw everything afresh on each call
// and hand the list back by value, so a caller that needs the pictures more than once does better
// to keep the result. Colours and sizes are constants or follow from a loop index, so neither
// chance nor the clock has a say in a picture.
std::vector<NamedImage> builtInImages()
{
    // Both hair shapes below capture a copy of this colour, so the two avatars change together.
    const QColor hairColour(0x4A, 0x3B, 0x2F);

    // The hair shapes run inside avatar(), which has already switched the pen off and clipped to
    // the round badge, and which sets its own brush again afterwards. That is why they set nothing
    // but a brush. The head is painted over this ellipse and hides most of it: the hair starts at
    // 0.16 of the side and the head at 0.22, so on the 120 pixel badge about 7 pixels show above
    // the head.
    const auto shortHair = [hairColour](QPainter &p, qreal s) {
        p.setBrush(hairColour);
        p.drawEllipse(QRectF(s * 0.31, s * 0.16, s * 0.38, s * 0.3));
    };
    // Reaches down to 0.73 of the side, past the chin at 0.60, so its lower end goes behind the
    // shoulders, which are drawn later. It is 0.48 wide against the head's 0.34, which leaves
    // about 8 pixels of hair on either side of the head at its widest.
    const auto longHair = [hairColour](QPainter &p, qreal s) {
        p.setBrush(hairColour);
        p.drawRoundedRect(QRectF(s * 0.26, s * 0.15, s * 0.48, s * 0.58), s * 0.22, s * 0.22);
    };

    // The "@2x" in the names is Qt's mark for a picture with two pixels to the point, and so goes
    // with kScale being 2: rowIcon's default 24 points become 48 pixels. An empty {} for the hair
    // gives a bald avatar, because avatar() tests the function before calling it. The two cloud
    // badge names differ only in the case of their first letter and share one file where the file
    // system ignores case, so they need the same drawing. The trash button heights grow by 55
    // points a step: 107, 162, 217.
    return {
        {QStringLiteral("employee_male@2x.png"), avatar(QColor(0x3D, 0x7E, 0xC9), shortHair)},
        {QStringLiteral("employee_female@2x.png"), avatar(QColor(0xC9, 0x4F, 0x7C), longHair)},
        {QStringLiteral("employee_other@2x.png"), avatar(QColor(0x8A, 0x92, 0x9C), {})},
        // The cover-flow card's picture until the row's own arrives.
        {QStringLiteral("contacts_icon@2x.png"), avatar(QColor(0x4E, 0x8F, 0x9C), {})},
        {QStringLiteral("image_placeholder@2x.png"), placeholder()},
        // A map picture when none could be drawn.
        {QStringLiteral("icon_photo@2x.png"), placeholder()},
        {QStringLiteral("picker_camera@2x.png"), camera()},
        {QStringLiteral("picker_sig@2x.png"), signaturePlaceholder()},
        {QStringLiteral("address_icon@2x.png"), rowIcon(addressPin)},
        {QStringLiteral("icon_folder@2x.png"), rowIcon(folder)},
        {QStringLiteral("email_icon@2x.png"), rowIcon(envelope)},
        {QStringLiteral("phone_icon@2x.png"), rowIcon(mobilePhone)},
        {QStringLiteral("land_phone_icon@2x.png"), rowIcon(handset)},
        {QStringLiteral("url_icon@2x.png"), rowIcon(linkRings)},
        {QStringLiteral("navigation_icon_arrow@2x.png"), rowIcon(chevron, 14)},
        {QStringLiteral("arrow_icon@2x.png"), rowIcon(chevron, 14)},
        {QStringLiteral("Salesforce@2x.png"), cloudBadge()},
        {QStringLiteral("mandatory_patch@2x.png"), mandatoryPatch()},
        {QStringLiteral("zl_survey_welcome@2x.png"), surveyWelcome()},
        {QStringLiteral("vorn_survey_welcome@2x.png"), vornSurveyWelcome()},
        {QStringLiteral("zl_thank_you@2x.png"), thankYou(QColor(0x0E, 0x7B, 0xBC), QColor(0xDD, 0xE6, 0xF0))},
        {QStringLiteral("vorn_thank_you@2x.png"), thankYou(QColor(0x00, 0x79, 0x6B), QColor(0xD5, 0xE8, 0xE4))},
        {QStringLiteral("icon_cloud@2x.png"), spinnerCloud()},
        {QStringLiteral("v_icon@2x.png"), checkMark()},
        {QStringLiteral("blank_solid@2x.png"), blankSolid()},
        {QStringLiteral("empty_circle@2x.png"), emptyCircle()},
        {QStringLiteral("action_icon_green@2x.png"), actionIconGreen()},
        {QStringLiteral("icon_airplane@2x.png"), iconAirplane()},
        {QStringLiteral("map_marker_full@2x.png"), mapMarker(false)},
        {QStringLiteral("map_marker_stacked@2x.png"), mapMarker(true)},
        {QStringLiteral("map_zl_directions@2x.png"), directionsCar(QColor(0x0E, 0x7B, 0xBC))},
        {QStringLiteral("map_vorn_directions@2x.png"), directionsCar(QColor(0x00, 0x79, 0x6B))},
        {QStringLiteral("sort_up_icon@2x.png"), rowIcon(triangleUp, 14)},
        {QStringLiteral("sort_down_icon@2x.png"), rowIcon(triangleDown, 14)},
        {QStringLiteral("map_empty_state@2x.png"), mapEmptyState(QColor(0x0E, 0x7B, 0xBC))},
        {QStringLiteral("vorn_map_empty_state@2x.png"), mapEmptyState(QColor(0x00, 0x79, 0x6B))},
        {QStringLiteral("icon_canada@2x.png"), flag({QColor(0xD5, 0x2B, 0x1E), Qt::white, QColor(0xD5, 0x2B, 0x1E)}, true, QColor(0xD5, 0x2B, 0x1E))},
        {QStringLiteral("icon_china@2x.png"), flag({QColor(0xDE, 0x29, 0x10)}, false, QColor(0xFF, 0xDE, 0x00))},
        {QStringLiteral("icon_france@2x.png"), flag({QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xED, 0x29, 0x39)}, true)},
        {QStringLiteral("icon_germany@2x.png"), flag({Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)}, false)},
        {QStringLiteral("icon_israel@2x.png"), flag({QColor(0x00, 0x38, 0xB8), Qt::white, Qt::white, Qt::white, QColor(0x00, 0x38, 0xB8)}, false)},
        {QStringLiteral("icon_italy@2x.png"), flag({QColor(0x00, 0x92, 0x46), Qt::white, QColor(0xCE, 0x2B, 0x37)}, true)},
        {QStringLiteral("icon_japan@2x.png"), flag({Qt::white}, false, QColor(0xBC, 0x00, 0x2D))},
        {QStringLiteral("icon_russia@2x.png"), flag({Qt::white, QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E)}, false)},
        {QStringLiteral("icon_spain@2x.png"), flag({QColor(0xAA, 0x15, 0x1B), QColor(0xF1, 0xBF, 0x00), QColor(0xF1, 0xBF, 0x00), QColor(0xAA, 0x15, 0x1B)}, false)},
        {QStringLiteral("icon_swizerland@2x.png"), flag({QColor(0xDA, 0x29, 0x1C)}, false, Qt::white)},
        {QStringLiteral("icon_uk@2x.png"), flag({QColor(0x01, 0x21, 0x69), QColor(0xC8, 0x10, 0x2E), QColor(0x01, 0x21, 0x69)}, false)},
        {QStringLiteral("icon_usa@2x.png"), flag({QColor(0xB2, 0x22, 0x34), Qt::white, QColor(0xB2, 0x22, 0x34), Qt::white, QColor(0xB2, 0x22, 0x34)}, false)},
        {QStringLiteral("category_retail@2x.png"), categoryIcon(QColor(0xE6, 0x7E, 0x22), bagMark)},
        {QStringLiteral("category_health@2x.png"), categoryIcon(QColor(0xC0, 0x39, 0x2B), crossMark)},
        {QStringLiteral("category_industry@2x.png"), categoryIcon(QColor(0x54, 0x6E, 0x7A), gearMark)},
        {QStringLiteral("category_software@2x.png"), categoryIcon(QColor(0x3D, 0x7E, 0xC9), codeMark)},
        {QStringLiteral("grid_address_icon@2x.png"), rowIcon(addressPin, 20)},
        {QStringLiteral("grid_url_icon@2x.png"), rowIcon(linkRings, 20)},
        {QStringLiteral("grid_email_icon@2x.png"), rowIcon(envelope, 20)},
        {QStringLiteral("grid_phone_icon@2x.png"), rowIcon(mobilePhone, 20)},
        {QStringLiteral("grid_land_phone_icon@2x.png"), rowIcon(handset, 20)},
        {QStringLiteral("action_icon@2x.png"), rowIcon(threeDots, 20)},
        {QStringLiteral("action_icon_orange@2x.png"), actionStatusIcon(QColor(0xF2, 0x9B, 0x1D), StatusMark::Clock)},
        {QStringLiteral("action_icon_red@2x.png"), actionStatusIcon(QColor(0xD9, 0x3A, 0x3A), StatusMark::Cross)},
        {QStringLiteral("action_icon_sent@2x.png"), actionStatusIcon(QColor(0x2F, 0x80, 0xED), StatusMark::Plane)},
        {QStringLiteral("salesforce@2x.png"), cloudBadge()},
        {QStringLiteral("blank_icon@2x.png"), blankIcon()},
        {QStringLiteral("phone_swipe@2x.png"), swipeIcon(mobilePhone)},
        {QStringLiteral("land_phone_swipe@2x.png"), swipeIcon(handset)},
        {QStringLiteral("text_swipe@2x.png"), swipeIcon(speechBubble)},
        {QStringLiteral("mail_swipe@2x.png"), swipeIcon(envelope)},
        {QStringLiteral("trash_icon1@2x.png"), trashButton(107)},
        {QStringLiteral("trash_icon2@2x.png"), trashButton(162)},
        {QStringLiteral("trash_icon3@2x.png"), trashButton(217)},
        {QStringLiteral("icon_info@2x.png"), infoIcon()},
        {QStringLiteral("pending_action_bulb@2x.png"), pendingActionBulb()},
        {QStringLiteral("preview_file@2x.png"), shareIcon(QColor(0x78, 0x90, 0x9C), QStringLiteral("DOC"))},
        {QStringLiteral("preview_image_icon@2x.png"), shareIcon(QColor(0x8E, 0x24, 0xAA), QStringLiteral("IMG"))},
        {QStringLiteral("preview_pdf_icon@2x.png"), shareIcon(QColor(0xD3, 0x2F, 0x2F), QStringLiteral("PDF"))},
        {QStringLiteral("preview_word@2x.png"), shareIcon(QColor(0x1E, 0x5A, 0xB4), QStringLiteral("W"))},
        {QStringLiteral("preview_power_point@2x.png"), shareIcon(QColor(0xD2, 0x4A, 0x26), QStringLiteral("P"))},
        {QStringLiteral("preview_excel@2x.png"), shareIcon(QColor(0x1D, 0x7A, 0x45), QStringLiteral("X"))},
        {QStringLiteral("preview_video@2x.png"), shareIcon(QColor(0x37, 0x47, 0x4F), QStringLiteral("\u25B6"))},
        {QStringLiteral("preview_keynote@2x.png"), shareIcon(QColor(0x1E, 0x88, 0xE5), QStringLiteral("KEY"))},
        {QStringLiteral("preview_numbers@2x.png"), shareIcon(QColor(0x43, 0xA0, 0x47), QStringLiteral("NUM"))},
        {QStringLiteral("preview_pages@2x.png"), shareIcon(QColor(0xF5, 0x7C, 0x00), QStringLiteral("PAGE"))},
        {QStringLiteral("save_image_icon@2x.png"), saveImageIcon()},
        {QStringLiteral("icon_safari@2x.png"), safariIcon()},
    };
}

// Lists the eight logos first and then the ten portraits, eighteen entries in all. The names have
// no "@2x": portrait() works on a fixed 240 pixel square and does not use kScale.
std::vector<NamedImage> samplePublisherImages()
{
    std::vector<NamedImage> images;
    // The sample customers' logos, for the customers report's image rows.
    const struct
    {
        // Becomes part of the file name, so each slug must be unique and plain Latin-1; changing
        // one renames the picture.
        const char *slug;
        const char *initials;
        QColor colour;
    } logos[] = {
        {"northwind", "NT", QColor(0x1E, 0x88, 0xE5)}, {"contoso", "CP", QColor(0x43, 0xA0, 0x47)},
        {"fabrikam", "FT", QColor(0xF4, 0x51, 0x1E)},  {"tailspin", "TT", QColor(0x8E, 0x24, 0xAA)},
        {"wingtip", "WO", QColor(0x00, 0x89, 0x7B)},   {"alpine", "AS", QColor(0x39, 0x49, 0xAB)},
        {"coho", "CV", QColor(0xAD, 0x14, 0x57)},      {"lucerne", "LP", QColor(0x6D, 0x4C, 0x41)},
    };
    // The slug takes the place of %1, while the initials and the colour go to companyLogo().
    for (const auto &logo : logos)
        images.push_back({QStringLiteral("logo-%1.png").arg(QLatin1String(logo.slug)),
                          companyLogo(QLatin1String(logo.initials), logo.colour)});
    // The four colour tables are indexed in the loop below with their lengths written out as 5, 5,
    // 4 and 4. A colour added here stays unused until the matching modulus is raised, and one
    // removed needs it lowered, or the index runs past the end.
    const QColor backgrounds[] = {QColor(0xCF, 0xD8, 0xDC), QColor(0xD7, 0xCC, 0xC8), QColor(0xC5, 0xCA, 0xE9),
                                  QColor(0xB2, 0xDF, 0xDB), QColor(0xF8, 0xBB, 0xD0)};
    const QColor shirts[] = {QColor(0x37, 0x47, 0x4F), QColor(0x28, 0x35, 0x93), QColor(0x00, 0x69, 0x5C),
                             QColor(0x6A, 0x1B, 0x9A), QColor(0xBF, 0x36, 0x0C)};
    const QColor skins[] = {QColor(0xF1, 0xC2, 0x9B), QColor(0xC6, 0x8B, 0x59), QColor(0x8D, 0x55, 0x24),
                            QColor(0xE0, 0xAC, 0x69)};
    const QColor hairs[] = {QColor(0x3B, 0x2A, 0x20), QColor(0x1C, 0x1C, 0x1C), QColor(0xA5, 0x6B, 0x2F),
                            QColor(0x9E, 0x9E, 0x9E)};
    // Stepping through the tables by different amounts mixes the colours without a random source.
    // For i = 3 the file is people/p04.png, with background 3, shirt 9 % 5 = 4, skin 21 % 4 = 1,
    // hair 15 % 4 = 3 and short hair, since 3 is odd. Background and shirt repeat after five
    // portraits, skin and hair after four, so no two of the ten are alike: p06 has the background
    // and shirt of p01 but another skin and hair. The number is padded to two digits, which keeps
    // p10 after p09 when sorted by name.
    for (int i = 0; i < 10; ++i)
        images.push_back({QStringLiteral("people/p%1.png").arg(i + 1, 2, 10, QLatin1Char('0')),
                          portrait(backgrounds[i % 5], shirts[(i * 3) % 5], skins[(i * 7) % 4], hairs[(i * 5) % 4], i % 2 == 0)});
    return images;
}

} // namespace artwork
