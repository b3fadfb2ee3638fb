/*
 * Offers the screens' colours as named getters and setters over lazily filled slots. Three macro
 * lists are the source of nearly all of them: an entry becomes a declared getter and setter, a
 * slot number and, in the .cpp, their definitions, so a new colour is one new line in a list.
 * generalTitleColor stands outside the lists and is written out by hand. A first read resolves the
 * colour and fills its slot, later reads answer the slot, and a setter overwrites it. LoginColors
 * has slots of its own but borrows the resolving, the caching and the mutex of the SkinColors that
 * owns it.
 */
#pragma once

#include <QColor>
#include <QMutex>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// Naming these two classes is enough here, since SkinColors holds them by reference and a
// reference needs no complete type.
class AppearancePlistHandler;
class ZLMDMManager;

// Skin colours read from the "Colors" section of the appearance lists: getter, "Colors" key.
#define ZL_SKIN_COLORS(X)                                                                  \
    X(generalTextColor, setGeneralTextColor, "GeneralTextColor")                           \
    X(generalContainerBackgroundColor, setGeneralContainerBackgroundColor,                 \
      "GeneralContainerBackgroundColor")                                                   \
    X(generalActionSheetColor, setGeneralActionSheetColor, "GeneralActionSheetColor")      \
    X(cellSelectedValueColor, setCellSelectedValueColor, "CellSelectedValueColor")         \
    X(cellPlaceholderColor, setCellPlaceholderColor, "CellPlaceholderColor")               \
    X(cellDisabledColor, setCellDisabledColor, "CellDisabledColor")                        \
    X(cellGeneralActionColor, setCellGeneralActionColor, "CellGeneralActionColor")         \
    X(cellGeneralTitleColor, setCellGeneralTitleColor, "CellGeneralTitleColor")            \
    X(logoutButton, setLogoutButton, "LogoutButtonColor")                                  \
    X(containerBackgroundColor, setContainerBackgroundColor, "ContainerBackgroundColor")   \
    X(headerBackgroundColor, setHeaderBackgroundColor, "HeaderBackgroundColor")            \
    X(cellTitleColor, setCellTitleColor, "CellTitleColor")                                 \
    X(cellSubTitleColor, setCellSubTitleColor, "CellSubTitleColor")                        \
    X(cellGeneralTextColor, setCellGeneralTextColor, "CellGeneralTextColor")               \
    X(cellBackgroundColor, setCellBackgroundColor, "CellBackgroundColor")                  \
    X(cellSeparatorColor, setCellSeparatorColor, "CellSeparatorColor")                     \
    X(cellSelectedColor, setCellSelectedColor, "CellSelectedColor")                        \
    X(navigationBarBackgroundColor, setNavigationBarBackgroundColor,                       \
      "NavigationBarBackgroundColor")                                                      \
    X(navigationBarTitleColor, setNavigationBarTitleColor, "NavigationBarTitleColor")      \
    X(navigationBarButtonColor, setNavigationBarButtonColor, "NavigationBarButtonColor")   \
    X(employeeNameColor, setEmployeeNameColor, "EmployeeNameColor")                        \
    X(employeeJobtitleColor, setEmployeeJobtitleColor, "EmployeeJobtitleColor")            \
    X(employeeDepartmentColor, setEmployeeDepartmentColor, "EmployeeDepartmentColor")      \
    X(employeeHeaderBackgroundColor, setEmployeeHeaderBackgroundColor,                     \
      "EmployeeHeaderBackgroundColor")                                                     \
    X(employeeNameHeadlineColor, setEmployeeNameHeadlineColor, "EmployeeNameHeadlineColor") \
    X(employeeDetailsHeadlineColor, setEmployeeDetailsHeadlineColor,                       \
      "EmployeeDetailsHeadlineColor")                                                      \
    X(employeeSwipeActionBackgroundColor, setEmployeeSwipeActionBackgroundColor,           \
      "EmployeeSwipeActionBackgroundColor")                                                \
    X(employeeDisabledSwipeActionColor, setEmployeeDisabledSwipeActionColor,               \
      "EmployeeDisabledSwipeActionColor")                                                  \
    X(listHeaderTitleColor, setListHeaderTitleColor, "ListHeaderTitleColor")               \
    X(listSelectedCell, setListSelectedCell, "ListSelectedCellColor")                      \
    X(dashboardSeparatorColor, setDashboardSeparatorColor, "DashboardSeparatorColor")      \
    X(dashboardChartTextColor, setDashboardChartTextColor, "DashboardChartTextColor")      \
    X(dashboardPlaceholderColor, setDashboardPlaceholderColor, "DashboardPlaceholderColor") \
    X(dashboardHeaderTitleColor, setDashboardHeaderTitleColor, "DashboardHeaderTitleColor") \
    X(coverFlowBackgroundColor, setCoverFlowBackgroundColor, "CoverFlowBackgroundColor")   \
    X(coverFlowHeaderBackgroundColor, setCoverFlowHeaderBackgroundColor,                   \
      "CoverFlowHeaderBackgroundColor")                                                    \
    X(gridHeaderBackgroundColor, setGridHeaderBackgroundColor, "GridHeaderBackgroundColor") \
    X(gridHeaderTextColor, setGridHeaderTextColor, "GridHeaderTextColor")                  \
    X(mapHeaderBackgroundColor, setMapHeaderBackgroundColor, "MapHeaderBackgroundColor")   \
    X(mapHeaderTextColor, setMapHeaderTextColor, "MapHeaderTextColor")                     \
    X(mapGridHeaderBackgroundColor, setMapGridHeaderBackgroundColor,                       \
      "MapGridHeaderBackgroundColor")                                                      \
    X(mapMiniAnnotationColor, setMapMiniAnnotationColor, "MapMiniAnnotationColor")         \
    X(formWelcomeBackgroundColor, setFormWelcomeBackgroundColor,                           \
      "FormWelcomeBackgroundColor")                                                        \
    X(formWelcomeButtonBorderColor, setFormWelcomeButtonBorderColor,                       \
      "FormWelcomeButtonBorderColor")                                                      \
    X(formWelcomeButtonBackgroundColor, setFormWelcomeButtonBackgroundColor,               \
      "FormWelcomeButtonBackgroundColor")                                                  \
    X(formButtonTextColor, setFormButtonTextColor, "FormButtonTextColor")                  \
    X(formGeneralButtonColor, setFormGeneralButtonColor, "FormGeneralButtonColor")         \
    X(formGeneralHeadersTextColor, setFormGeneralHeadersTextColor,                         \
      "FormGeneralHeadersTextColor")                                                       \
    X(formSectionHeaderTextColor, setFormSectionHeaderTextColor,                           \
      "FormSectionHeaderTextColor")                                                        \
    X(formPageHeaderBackgroundColor, setFormPageHeaderBackgroundColor,                     \
      "FormPageHeaderBackgroundColor")                                                     \
    X(formSectionHeaderBackgroundColor, setFormSectionHeaderBackgroundColor,               \
      "FormSectionHeaderBackgroundColor")                                                  \
    X(formPageNumberColor, setFormPageNumberColor, "FormPageNumberColor")                  \
    X(formQuestionBorderColor, setFormQuestionBorderColor, "FormQuestionBorderColor")      \
    X(formQuestionSeparatorColor, setFormQuestionSeparatorColor,                           \
      "FormQuestionSeparatorColor")                                                        \
    X(formAnswerColor, setFormAnswerColor, "FormAnswerColor")                              \
    X(formPlaceholderColor, setFormPlaceholderColor, "FormPlaceholderColor")               \
    X(formIconColor, setFormIconColor, "FormIconColor")                                    \
    X(formPickerHeaderBackgroundColor, setFormPickerHeaderBackgroundColor,                 \
      "FormPickerHeaderBackgroundColor")                                                   \
    X(formPickerTextColor, setFormPickerTextColor, "FormPickerTextColor")                  \
    X(formConfirmationBackgroundColor, setFormConfirmationBackgroundColor,                 \
      "FormConfirmationBackgroundColor")                                                   \
    X(formConfirmationTotalAnswersColor, setFormConfirmationTotalAnswersColor,             \
      "FormConfirmationTotalAnswersColor")                                                 \
    X(formConfirmationTotalImagesColor, setFormConfirmationTotalImagesColor,               \
      "FormConfirmationTotalImagesColor")                                                  \
    X(formArrowIconColor, setFormArrowIconColor, "FormArrowIconColor")                     \
    X(formMandatoryColor, setFormMandatoryColor, "FormMandatoryColor")                     \
    X(formThankYouColor, setFormThankYouColor, "FormThankYouColor")                        \
    X(navBarBackgrounColor, setNavBarBackgrounColor, "NavigationBackgroundColor")          \
    X(applicationsHeadlineColor, setApplicationsHeadlineColor, "ApplicationsHeadlineColor") \
    X(mandatoryColor, setMandatoryColor, "MadnatoryColor")                                 \
    X(topBarColor, setTopBarColor, "TopBarColor")                                          \
    X(topBarTextColor, setTopBarTextColor, "TopBarTextColor")                              \
    X(kpiGreen, setKpiGreen, "GreenKPI")                                                   \
    X(kpiYellow, setKpiYellow, "YellowKPI")                                                \
    X(kpiRed, setKpiRed, "RedKPI")

// Skin colours that ignore the lists: getter, red, green, blue (0-255), alpha. The two greys of
// text (newsSubtitle, menuGreyText) are dark enough to read at 4.5:1 on white.
#define ZL_SKIN_FIXED_COLORS(X)                                                  \
    X(newsTitle, setNewsTitle, 92, 92, 92, 1.0f)                                 \
    X(newsSubtitle, setNewsSubtitle, 106, 106, 106, 1.0f)                        \
    X(popoverBackgroundColor, setPopoverBackgroundColor, 0, 0, 0, 0.3f)          \
    X(popupBackgroundColor, setPopupBackgroundColor, 0, 0, 0, 0.3f)              \
    X(socialEnabledColor, setSocialEnabledColor, 111, 111, 111, 1.0f)            \
    X(sparkColor, setSparkColor, 87, 219, 184, 1.0f)                             \
    X(disabledColor, setDisabledColor, 182, 182, 182, 1.0f)                      \
    X(menuGreyText, setMenuGreyText, 106, 106, 106, 1.0f)                        \
    X(mandatoryBackground, setMandatoryBackground, 255, 89, 89, 1.0f)            \
    X(zenlarkLightGrey, setZenlarkLightGrey, 215, 215, 215, 1.0f)                \
    X(zenlarkSuperLightGrey, setZenlarkSuperLightGrey, 223, 223, 233, 1.0f)      \
    X(zenlarkExtraLightGrey, setZenlarkExtraLightGrey, 247, 247, 247, 1.0f)

// Colours of the sign-in, password-reset, credential re-entry and server-edit screens.
#define ZL_LOGIN_COLORS(X)                                                                  \
    X(backgroundColor, setBackgroundColor, "LoginBackGroundColor")                          \
    X(textfiledsPlaceHolder, setTextfiledsPlaceHolder, "LoginTextfiledsPlaceHolderColor")   \
    X(textfiledsText, setTextfiledsText, "LoginTextfiledsTextColor")                        \
    X(textfiledsBorder, setTextfiledsBorder, "LoginTextfiledsBorderColor")                  \
    X(textfiledsBackground, setTextfiledsBackground, "LoginTextfiledsBackgroundColor")      \
    X(textfiledsIcons, setTextfiledsIcons, "LoginTextfiledsIconsColor")                     \
    X(textfiledsIconsSelected, setTextfiledsIconsSelected, "LoginTextfiledsIconsSelectedColor") \
    X(loginButtonText, setLoginButtonText, "LoginButtonTextColor")                          \
    X(loginButtonBackground, setLoginButtonBackground, "LoginButtonBackgroundColor")        \
    X(sampleButtonText, setSampleButtonText, "LoginSampleButtonTextColor")                  \
    X(divider, setDivider, "LoginDividerColor")                                             \
    X(infoLabels, setInfoLabels, "LoginInfoLabelsColor")                                    \
    X(serverButton, setServerButton, "LoginServerButtonColor")

// Named ahead because LoginColors refers back to the class that owns it, which is defined after
// it.
class SkinColors;

// The login screens' colours; owned by the skin colours object.
//
// Every getter answers a colour, never nothing; writing an invalid QColor empties the slot, so
// the next read resolves the colour again.
class LoginColors
{
public:
// Turns one list entry into its two declarations. The key plays no part here; the .cpp uses it
// when it runs the same list through its defining macro. The name is undefined again below because
// SkinColors defines its own macro under it.
#define ZL_DECLARE_COLOR(getter, setter, key) \
    QColor getter();                          \
    void setter(const QColor &color);
    // Gives thirteen pairs, among them divider() with setDivider(). backgroundColor() is the one
    // of them whose key, "LoginBackGroundColor", can also be answered by the managed
    // configuration.
    ZL_LOGIN_COLORS(ZL_DECLARE_COLOR)
#undef ZL_DECLARE_COLOR

    // Empties every slot.
    void resetColors();

private:
    // SkinColors calls the private constructor below.
    friend class SkinColors;
    // Keeps the reference and reads no colour, so it may run while the SkinColors object is still
    // being constructed.
    explicit LoginColors(SkinColors &colors) : m_colors(colors) {}

    // Numbers the slots in list order from 0: Slot_backgroundColor is 0 and Slot_serverButton is
    // 12. SlotCount must stay last, because its value, 13, is then the number of colours and the
    // size of m_slots.
    enum Slot {
#define ZL_DECLARE_SLOT(getter, setter, key) Slot_##getter,
        ZL_LOGIN_COLORS(ZL_DECLARE_SLOT)
#undef ZL_DECLARE_SLOT
        SlotCount
    };

    // The owner, which supplies resolveColor(), cached(), store() and the mutex. It outlives this
    // object, as it holds it in a unique_ptr member.
    SkinColors &m_colors;
    // Guarded by m_colors.m_mutex, not by a lock of its own. An empty slot means that the colour
    // is still to be resolved.
    std::array<std::optional<QColor>, SlotCount> m_slots;
};

// Every screen's colours by name.
//
// A keyed colour is resolved once and kept: a managed colour first (only "NavigationBackgroundColor"
// and "LoginBackGroundColor" have one), else the text under its key in the "Colors" section of the
// chosen appearance list, else of the default list, read as a hex colour; a missing or malformed
// text gives white. A "Colors" value that is not a text counts as missing.
class SkinColors
{
public:
    // The shared object, built at the first call over the default appearance handler and the
    // default managed configuration.
    static SkinColors &defaultHandler();

    // Stores the two sources and creates the LoginColors, but reads no colour yet; that waits for
    // the first getter. An object built here has its own slots, so a colour set on it does not
    // show in defaultHandler().
    SkinColors(AppearancePlistHandler &appearance, ZLMDMManager &managedConfiguration);
    // Destroys the LoginColors too, so a reference got from loginColors() must not be used after
    // this.
    ~SkinColors();

// The "..." lets one macro take three shapes of entry: a keyed colour adds its key, a fixed one
// adds four numbers, and generalTitleColor adds nothing. A declaration needs the two names alone.
#define ZL_DECLARE_COLOR(getter, setter, ...) \
    QColor getter();                          \
    void setter(const QColor &color);
    // Getter names and keys do not always match, and two pairs are easily confused:
    // navigationBarBackgroundColor() reads "NavigationBarBackgroundColor", while
    // navBarBackgrounColor() reads "NavigationBackgroundColor", the key of the two that a managed
    // colour can override. A caller that picks the wrong getter gets a different colour without
    // any error.
    ZL_SKIN_COLORS(ZL_DECLARE_COLOR)
    ZL_SKIN_FIXED_COLORS(ZL_DECLARE_COLOR)
    ZL_DECLARE_COLOR(generalTitleColor, setGeneralTitleColor)
#undef ZL_DECLARE_COLOR

    LoginColors &loginColors() { return *m_loginColors; }

    // "DefaultAppearance": once read true it stays true; while false it is read anew.
    bool isDefaultAppearance();
    // True is kept from then on. False does not pin the answer: the next isDefaultAppearance()
    // asks the appearance list again and turns true if the list says so.
    void setIsDefaultAppearance(bool value);
    // "NavigationSeparator" and "ShowsWaitingBlurView", read anew at every call.
    bool showsNavSeparator();
    bool showsWaitingBlurEffect();
    // A constant: neither the appearance lists nor the managed configuration can switch it off.
    bool coverFlowNeedsSeparators() const { return true; }

    // Drops the cached colours that a change of managed configuration may alter, so they are
    // resolved again; other colours keep theirs.
    void resetColors();

    // The colour of a "Colors" key by the resolution above, without caching.
    QColor resolveColor(const QString &key);

private:
    // LoginColors uses the private cached(), store() and m_mutex.
    friend class LoginColors;

    // One number for each colour of this class: the keyed colours first, then the fixed ones, then
    // generalTitleColor. The numbers index m_slots in memory and shift when a list gains an entry
    // in the middle, so code should use the names.
    enum Slot {
// Takes the getter's name and ignores the rest of the entry, so it fits keyed and fixed entries
// alike. The ## pastes the name, so kpiRed becomes Slot_kpiRed, the very name that the getter and
// setter macros in the .cpp build.
#define ZL_DECLARE_SLOT(getter, ...) Slot_##getter,
        ZL_SKIN_COLORS(ZL_DECLARE_SLOT)
        ZL_SKIN_FIXED_COLORS(ZL_DECLARE_SLOT)
        ZL_DECLARE_SLOT(generalTitleColor)
#undef ZL_DECLARE_SLOT
        SlotCount
    };

    // Answers the slot's colour, calling `resolve` first if the slot is empty. The caller must not
    // hold m_mutex, which is locked inside. Two threads that find the slot empty together may both
    // run `resolve`, so it should do no more than work out a colour.
    QColor cached(std::optional<QColor> &slot, const std::function<QColor()> &resolve);
    // Overwrites the slot under m_mutex, whether or not it was filled. `slot` may belong to this
    // object or to its LoginColors.
    void store(std::optional<QColor> &slot, const QColor &color);

    // Not owned, so it must outlive this object. It is asked for keyed colours with no managed
    // text and for the three yes-or-no settings.
    AppearancePlistHandler &m_appearance;
    // Not owned either. Its colours are consulted when a slot is being filled, so a later change
    // there shows only once resetColors() has emptied the slot.
    ZLMDMManager &m_managedConfiguration;
    // Guards m_slots, m_isDefaultAppearance and the slots of m_loginColors. It is released before
    // a colour or setting is looked up and is not recursive.
    QMutex m_mutex;
    // Empty until first read; afterwards it holds the resolved colour or the one given to the
    // setter, and nothing tells the two apart. A fixed colour uses its slot in the same way, so it
    // too can be replaced at run time.
    std::array<std::optional<QColor>, SlotCount> m_slots;
    // Created in the constructor and never replaced, so loginColors() can dereference it without a
    // test. It refers back to this object, which cannot be copied or moved because of its QMutex,
    // so that reference stays good.
    std::unique_ptr<LoginColors> m_loginColors;
    // Guarded by m_mutex. False means "not known to be true", not a final no.
    bool m_isDefaultAppearance = false;
};
