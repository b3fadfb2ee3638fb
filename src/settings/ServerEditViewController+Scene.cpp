// The server edit form's scene: the label and address rows with their growing text views, the
// QR button, the routing-environment section and the client rows, laid out from the top by the
// form's constraints; Cancel and Done on the navigation bar.

#include "settings/ServerEditViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/GrowingTextView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int editMargin = 16;
constexpr int editCaptionWidth = 96;
constexpr int editRowHeight = 44;
constexpr int editQRButtonHeight = 36;
// Two rows with a line of 1 under each: 2 * 44 + 2 = 90. layoutSubviews places four views within
// this height, so a further row there needs it raised.
constexpr int editEnvironmentHeight = 2 * editRowHeight + 2;

// Each name ties a constraint made in loadView to a constant() lookup in layoutSubviews. Both
// sides have to use the same one, or a changed height does not reach the layout.
const QString editNameHeight = QStringLiteral("nameHeight");
const QString editUrlHeight = QStringLiteral("urlHeight");
const QString editQrButtonHeightId = QStringLiteral("qrButtonHeight");
const QString editEnvTopId = QStringLiteral("envTop");
const QString editEnvironmentHeightId = QStringLiteral("environmentViewHeight");

// The form's rows from the top, each growing text view as tall as its constraint; as tall as
// they need, inside the form's scroll view.
class ServerEditRows : public kit::LayoutView
{
public:
    using kit::LayoutView::LayoutView;
    // Guarded pointers: the widgets belong to their Qt parents, and a pointer becomes null when
    // its widget is deleted. loadView sets them all; apart from scroll, layoutSubviews uses them
    // without a check.
    QPointer<kit::ScrollView> scroll;
    QPointer<QLabel> serverLabel, serverUrl;
    QPointer<kit::GrowingTextView> name, url;
    QPointer<QWidget> separator, separator2, separator3, sep3, sep4, sep5, environment;
    QPointer<QPushButton> qr;
    QPointer<kit::TextField> env, ver, clientID, clientSecret;

protected:
    // Walks y down the form, adding each row's height and its line, then makes the view as tall as
    // the sum. With the starting constants and a camera: 8 and two text rows of 52 + 1 give 114,
    // the button with its gaps 170, the environment section 260, the two client rows 350, and the
    // bottom margin of 16 makes 366.
    void layoutSubviews() override
    {
        const int w = width();
        const int fieldX = editMargin + editCaptionWidth + 8;
        // At a width of 400 the field starts at 16 + 96 + 8 = 120 and gets 400 - 120 - 16 = 264.
        // The floor of 40 keeps it positive in a very narrow view.
        const int fieldWidth = std::max(40, w - fieldX - editMargin);
        int y = 8;
        const auto textRow = [&](QLabel *caption, kit::GrowingTextView *text, QWidget *line, const QString &heightId) {
            const int textHeight = int(constant(heightId, editRowHeight));
            // Leaves at least 4 above and below the text: a text of 44 makes a row of 52, one of
            // 100 a row of 108, while one of 30 is centred in the minimum row of 44, 7 from its
            // top.
            const int rowHeight = std::max(editRowHeight, textHeight + 8);
            caption->setGeometry(editMargin, y, editCaptionWidth, editRowHeight);
            // The text grows below the caption's line, the first line beside it.
            text->setGeometry(fieldX, y + std::max(4, (editRowHeight - textHeight) / 2), fieldWidth, textHeight);
            y += rowHeight;
            line->setGeometry(editMargin, y, w - editMargin, 1);
            y += 1;
        };
        textRow(serverLabel, name, separator, editNameHeight);
        textRow(serverUrl, url, separator2, editUrlHeight);
        const int qrHeight = int(constant(editQrButtonHeightId, editQRButtonHeight));
        // setQrButtonHeight sets this constant to 0 when there is no camera. The gaps of 10 then
        // go too, so the next section follows the address row directly.
        if (qrHeight > 0) {
            y += 10;
            qr->setGeometry(editMargin, y, w - 2 * editMargin, qrHeight);
            y += qrHeight + 10;
        } else {
            qr->setGeometry(editMargin, y, w - 2 * editMargin, 0);
        }
        // 0 from loadView; viewDidLoad makes it 8 when a gateway with an address is edited.
        y += int(constant(editEnvTopId));
        const int envHeight = int(constant(editEnvironmentHeightId, editEnvironmentHeight));
        environment->setGeometry(0, y, w, envHeight);
        // These four are children of environment, so their positions count from its top and stay
        // the same wherever y puts the section. With a section height of 0 they are clipped away.
        env->setGeometry(editMargin, 0, w - 2 * editMargin, editRowHeight);
        separator3->setGeometry(editMargin, editRowHeight, w - editMargin, 1);
        ver->setGeometry(editMargin, editRowHeight + 1, w - 2 * editMargin, editRowHeight);
        sep3->setGeometry(editMargin, 2 * editRowHeight + 1, w - editMargin, 1);
        y += envHeight;
        clientID->setGeometry(editMargin, y, w - 2 * editMargin, editRowHeight);
        sep4->setGeometry(editMargin, y + editRowHeight, w - editMargin, 1);
        y += editRowHeight + 1;
        clientSecret->setGeometry(editMargin, y, w - 2 * editMargin, editRowHeight);
        sep5->setGeometry(editMargin, y + editRowHeight, w - editMargin, 1);
        y += editRowHeight + 1 + 16;
        if (scroll)
            scroll->setContentSize(QSize(w, y));
        // y depends on the width and the constants, not on the present height, so a layout pass
        // caused by this resize comes to the same y and stops here.
        if (y != height())
            resize(w, y);
    }
};

// The form's view: the rows scroll when the sheet is shorter than they are.
class ServerEditView : public kit::LayoutView
{
public:
    QPointer<kit::ScrollView> scroll;
    QPointer<ServerEditRows> rows;

protected:
    // Gives the rows the sheet's width but lets them keep the height they found for themselves,
    // then lays them out at once so that the scroll view's content size follows a new width.
    void layoutSubviews() override
    {
        scroll->setGeometry(rect());
        rows->resize(width(), std::max(1, rows->height()));
        rows->layoutIfNeeded();
    }
};

QWidget *editMakeLine(QWidget *parent, const QString &identifier)
{
    auto *line = new QWidget(parent);
    line->setAutoFillBackground(true);
    kit::view::setAccessibilityIdentifier(line, identifier);
    return line;
}

kit::TextField *editMakeField(QWidget *parent, const QString &identifier)
{
    auto *field = new kit::TextField(parent);
    field->setFrame(false);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    kit::view::setAccessibilityIdentifier(field, identifier);
    return field;
}

kit::GrowingTextView *editMakeGrowing(QWidget *parent, const QString &identifier)
{
    auto *text = new kit::GrowingTextView(parent);
    text->setFrameShape(QFrame::NoFrame);
    // Tab moves to the next field instead of entering a tab character, and the unfilled viewport
    // lets the form's background show through.
    text->setTabChangesFocus(true);
    text->viewport()->setAutoFillBackground(false);
    kit::view::setAccessibilityIdentifier(text, identifier);
    return text;
}

QLabel *editMakeCaption(QWidget *parent, const QString &text, const QString &identifier)
{
    auto *caption = new QLabel(text, parent);
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    kit::view::setAccessibilityIdentifier(caption, identifier);
    return caption;
}

} // namespace

// Builds the widgets and constraints first, then passes them to the outlet setters, which style
// them. The controller has to be held by a shared_ptr by now, as make_shared in
// registerInterfaceFile sees to: the handlers, here and in the setters, test a weak pointer to it
// and do nothing when that is empty.
void ServerEditViewController::loadView()
{
    auto *view = new ServerEditView();
    kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellBackgroundColor());
    view->scroll = new kit::ScrollView(view);
    auto *root = new ServerEditRows(view->scroll->contentView());
    root->scroll = view->scroll;
    view->rows = root;
    root->serverLabel = editMakeCaption(root, QStringLiteral("Label"), QStringLiteral("serverLabel"));
    root->name = editMakeGrowing(root, QStringLiteral("nameTextField"));
    root->separator = editMakeLine(root, QStringLiteral("separatorView"));
    root->serverUrl = editMakeCaption(root, QStringLiteral("Address"), QStringLiteral("serverUrl"));
    root->url = editMakeGrowing(root, QStringLiteral("urlTextField"));
    root->separator2 = editMakeLine(root, QStringLiteral("separatorView2"));
    root->qr = new QPushButton(QStringLiteral("Scan QR Code"), root);
    kit::view::setAccessibilityIdentifier(root->qr, QStringLiteral("qrButton"));
    // Holds the env and ver fields with their lines, so hiding this one widget takes out the whole
    // section. The client rows are children of root and stay apart from it.
    root->environment = new QWidget(root);
    kit::view::setAccessibilityIdentifier(root->environment, QStringLiteral("environmentView"));
    root->env = editMakeField(root->environment, QStringLiteral("envTextField"));
    root->separator3 = editMakeLine(root->environment, QStringLiteral("separatorView3"));
    root->ver = editMakeField(root->environment, QStringLiteral("verTextField"));
    root->sep3 = editMakeLine(root->environment, QStringLiteral("sep3"));
    root->clientID = editMakeField(root, QStringLiteral("clientIDTextField"));
    root->sep4 = editMakeLine(root, QStringLiteral("sep4"));
    root->clientSecret = editMakeField(root, QStringLiteral("clientSecretTextField"));
    root->sep5 = editMakeLine(root, QStringLiteral("sep5"));

    // Returns the very object that root holds, so a setConstant the controller makes later is what
    // layoutSubviews reads.
    const auto constraint = [root](const QString &identifier, double constant) {
        auto made = std::make_shared<kit::LayoutConstraint>(identifier, constant);
        root->addConstraint(made);
        return made;
    };
    auto nameHeight = constraint(editNameHeight, editRowHeight);
    auto urlHeight = constraint(editUrlHeight, editRowHeight);
    root->name->setHeightConstraint(nameHeight);
    root->url->setHeightConstraint(urlHeight);
    setView(view);

    // The outlets, as the interface file connects them.
    setQrButton(root->qr);
    setQrButtonHeight(constraint(editQrButtonHeightId, editQRButtonHeight));
    setServerLabel(root->serverLabel);
    setServerUrl(root->serverUrl);
    setEnvTop(constraint(editEnvTopId, 0));
    setNameTextField(root->name);
    setUrlTextField(root->url);
    setClientIDTextField(root->clientID);
    setClientSecretTextField(root->clientSecret);
    setSep3(root->sep3);
    setSep4(root->sep4);
    setSep5(root->sep5);
    setEnvironmentView(root->environment);
    setEnvironmentViewHeight(constraint(editEnvironmentHeightId, editEnvironmentHeight));
    setSeparatorView(root->separator);
    setSeparatorView2(root->separator2);
    setSeparatorView3(root->separator3);
    setEnvTextField(root->env);
    setVerTextField(root->ver);

    // The actions.
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // With root as context the connection ends with that widget. The weak pointer keeps a handler
    // held by the controller's own view from keeping the controller alive.
    QObject::connect(root->qr, &QPushButton::clicked, root, [weak] {
        if (const auto self = std::static_pointer_cast<ServerEditViewController>(weak.lock()))
            self->openQRScreen();
    });
    auto cancelItem = kit::BarButtonItem::withTitle(QStringLiteral("Cancel"), kit::BarButtonItem::Style::Plain,
                                                    [weak](kit::BarButtonItem &item) {
                                                        if (const auto self = std::static_pointer_cast<ServerEditViewController>(weak.lock()))
                                                            self->cancel(item.shared_from_this());
                                                    });
    auto doneItem = kit::BarButtonItem::withTitle(QStringLiteral("Done"), kit::BarButtonItem::Style::Done,
                                                  [weak](kit::BarButtonItem &item) {
                                                      if (const auto self = std::static_pointer_cast<ServerEditViewController>(weak.lock()))
                                                          self->done(item.shared_from_this());
                                                  });
    cancelItem->setAccessibilityIdentifier(QStringLiteral("cancel"));
    doneItem->setAccessibilityIdentifier(QStringLiteral("done"));
    navigationItem().setLeftBarButtonItem(cancelItem);
    navigationItem().setRightBarButtonItem(doneItem);
}

void ServerEditViewController::registerInterfaceFile()
{
    // A second call finds the scene and changes nothing.
    if (kit::Storyboard::hasScene(StoryboardName, Identifier))
        return;
    kit::SceneSpec form;
    form.identifier = Identifier;
    form.create = [] { return std::make_shared<ServerEditViewController>(); };
    kit::Storyboard::registerScene(StoryboardName, std::move(form));
    kit::Storyboard::registerNavigationScene(StoryboardName, NavigationIdentifier, Identifier);
}
