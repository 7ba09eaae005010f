/*
 * Builds the profile page from the sign-in token and the user held by the home cubit. Rather than
 * patching widgets, rebuild creates a new body of header, menu and closing buttons whenever one of
 * the two connected cubits changes, or when the page is shown after the sign-in state has changed.
 * The rows and buttons then open routes or call other cubits. The referral sheet is separate: it
 * works on a snapshot of the user and is pushed on the navigator as a modal.
 */
#include "presentation/screens/user_profile/user_profile_screen.h"

#include "configration.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/feedback.h"
#include "core/utils/localization.h"
#include "core/utils/scale.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/bottom_sheet_surface.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/componants/icon_button.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/componants/over_lays.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/componants/rounded_box.h"
#include "presentation/componants/share_sheet.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/crash_reports/cubit/crash_report_cubit.h"
#include "presentation/screens/updates/cubit/update_cubit.h"
#include "presentation/screens/user_profile/referral_snapshot.h"
#include "presentation/shared/bar_buttons.h"
#include "presentation/shared/page_start.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double kAvatar = 120;
constexpr double kRing = 4;
constexpr double kContentWidth = 640;

// Does nothing when no navigator is found for the context, so callers need no check of their own.
void open(const QObject* context, const QString& route, std::any argument = {})
{
    if (auto* nav = WidgetNavigator::of(context))
        nav->pushNamed(route, std::move(argument));
}

// A menu row: a button for the keyboard and screen readers (Tab, Enter or Space), highlighted
// under the pointer and, with the client's focus ring, when the keyboard reaches it; tapped
// anywhere.
constexpr double kRowRadius = 12;

// The row paints only its highlight; the icon, title and chevron are child widgets laid out on top
// of it. The text set on the button is therefore never drawn.
class MenuRow : public QAbstractButton
{
public:
    explicit MenuRow(QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        // With this attribute Qt sends the hover events on which event() repaints the row.
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        // Pressed by a screen reader at once, like the client's other buttons.
        accessibility::setRole(this, QAccessible::Button);
        FocusRing::attach(this, kRowRadius);
    }
    // The size comes from the row's layout, so a row with a subtitle is taller than one without.
    // The button's own hint is used only while no layout is set.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        return layout() ? layout()->minimumSize() : QAbstractButton::minimumSizeHint();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const FocusRing* ring = FocusRing::of(this);
        // Focus alone is not enough: a row that got it from a mouse click has no keyboard focus in
        // its ring and stays plain once the pointer leaves. An unhighlighted row paints nothing
        // and lets the card show through.
        if (!underMouse() && !(ring && ring->keyboardFocus() && hasFocus()))
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::greyShade(100));
        const double r = ui::dpf(kRowRadius);
        // Drawn one pixel inside the row on each side, with the same corner radius the focus ring
        // was given.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), r, r);
    }
    // Only asks for a repaint; the event still goes to the base class, which handles presses, keys
    // and the rest.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        return QAbstractButton::event(e);
    }
};

// A circle with a white inner circle and a grey person.
class DefaultAvatar : public QWidget
{
public:
    explicit DefaultAvatar(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("defaultAvatar"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The shorter side sets the diameter, so the figure stays a centred circle in a widget
        // that is not square.
        const double side = qMin(width(), height());
        const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::white());
        p.drawEllipse(circle);
        // The icon takes 55% of the circle: a side of 112 gives 61.6, rounded to 62. On a display
        // with a ratio of 2 the pixmap is made 124 pixels wide and marked with that ratio, so it
        // covers 62 units and stays sharp.
        const int icon = qRound(side * 0.55);
        const qreal dpr = devicePixelRatioF();
        QPixmap pm
            = AppIcons::pixmap(QStringLiteral("person"), AppColors::greyShade(400), qRound(icon * dpr));
        pm.setDevicePixelRatio(dpr);
        p.drawPixmap(QRect(qRound(circle.center().x() - icon / 2.0), qRound(circle.center().y() - icon / 2.0),
                           icon, icon),
                     pm);
    }
};

// The 120-point circle of the header: a ring of the primary colour around the user's picture, or
// a light grey disc around the default avatar for a guest. A picture that cannot be loaded gives
// way to the default avatar.
class ProfileAvatar : public QWidget
{
public:
    ProfileAvatar(bool signedIn, const QString& pictureUrl, QWidget* parent)
        : QWidget(parent), m_signedIn(signedIn)
    {
        setObjectName(QStringLiteral("profileAvatar"));
        ui::setFixedSize(this, kAvatar, kAvatar);
        auto* inner = new QWidget(this);
        auto* frame = new QVBoxLayout(this);
        // The margin leaves a band of 4 uncovered around the inner widget. The disc painted by
        // paintEvent shows through there, and that band is the visible ring.
        ui::setMargins(frame, kRing);
        frame->addWidget(inner);
        m_stack = new QStackedLayout(inner);
        // Must be added first: the default avatar is page 0 of the stack and the picture, when
        // there is one, is page 1. The state handler below relies on these numbers.
        m_stack->addWidget(UserProfileScreen::_buildDefaultAvatar(inner));
        if (signedIn && !pictureUrl.isEmpty()) {
            auto* picture = new NetworkImagesWidgets(AppConfiguration::mediaUrl(pictureUrl), -1, -1,
                                                     NetworkImagesWidgets::Fit::cover, inner);
            picture->setObjectName(QStringLiteral("profilePicture"));
            picture->setCircular(true);
            m_stack->addWidget(picture);
            m_stack->setCurrentWidget(picture);
            // Only a failure brings up the default avatar. While loading, the picture widget stays
            // in front, and a later state other than failed brings it back.
            auto follow = [this](NetworkImagesWidgets::State state) {
                m_stack->setCurrentIndex(state == NetworkImagesWidgets::State::failed ? 0 : 1);
            };
            connect(picture, &NetworkImagesWidgets::stateChanged, this, follow);
            // The picture may have reached a state in its constructor, before the connection
            // existed, so the current one is applied by hand.
            follow(picture->state());
        }
    }

protected:
    // Fills the whole circle, not an outline; the inner widget hides the middle. For a signed-in
    // user the colour fades from full at the top left to 70% opacity at the bottom right.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        if (m_signedIn) {
            QColor faded = AppColors::primiry();
            faded.setAlphaF(0.7);
            QLinearGradient ring(0, 0, width(), height());
            ring.setColorAt(0, AppColors::primiry());
            ring.setColorAt(1, faded);
            p.setBrush(ring);
        } else {
            p.setBrush(AppColors::greyShade(200));
        }
        p.drawEllipse(QRectF(rect()));
    }

private:
    bool m_signedIn;
    QStackedLayout* m_stack;
};

// The referral sheet's card with the number of people referred.
QWidget* referralCountCard(std::int64_t count, QWidget* parent)
{
    QColor tint = AppColors::primiry();
    tint.setAlphaF(0.08);
    auto* card = new RoundedBox(tint, 14, parent);
    card->setObjectName(QStringLiteral("referralCountCard"));
    auto* row = new QHBoxLayout(card);
    ui::setMargins(row, 16, 14, 16, 14);
    ui::setSpacing(row, 14);
    row->addWidget(new IconView(QStringLiteral("people"), AppColors::primiry(), 36, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(
        CustomText::styled(QStringLiteral("عدد الإحالات"), 15, 500, AppColors::greyShade(700), card));
    auto* number = CustomText::styled(QString::number(count), 30, 800, AppColors::primiry(), card);
    number->setObjectName(QStringLiteral("referralCount"));
    texts->addWidget(number);
    row->addLayout(texts, 1);
    return card;
}

// Two fields have a copy button; its name says which text it copies.
void nameCopyButton(QWidget* field, const QString& name)
{
    if (auto* copy = field->findChild<IconButton*>(QStringLiteral("copyButton")))
        copy->setName(name);
}

QWidget* referralInfoBox(QWidget* parent)
{
    auto* box = new RoundedBox(AccentColors::lightBlue(), 12, parent);
    box->setObjectName(QStringLiteral("referralInfo"));
    auto* column = new QVBoxLayout(box);
    ui::setMargins(column, 14);
    ui::setSpacing(column, 6);
    auto* heading = new QHBoxLayout;
    ui::setSpacing(heading, 8);
    const QColor blue = AccentColors::darkBlue();
    heading->addWidget(new IconView(QStringLiteral("info"), blue, 20, box));
    heading->addWidget(CustomText::styled(QStringLiteral("كيف يعمل نظام الإحالة؟"), 15, 700, blue, box), 1);
    column->addLayout(heading);
    auto* body = CustomText::styled(
        QStringLiteral("شارك كود الإحالة أو الرابط مع أصدقائك. عندما يقوم أحدهم بالتسجيل "
                       "باستخدام الكود الخاص بك، سيتم إضافته إلى قائمة الإحالات الخاصة بك."),
        14, 400, AppColors::greyShade(800), box);
    // The explanation is longer than a sheet is wide, so it has to break into lines.
    body->setWordWrap(true);
    column->addWidget(body);
    return box;
}
} // namespace

UserProfileScreen::UserProfileScreen(QWidget* parent) : QWidget(parent), m_cubit(HomeLayoutCubit::get(this))
{
    QVBoxLayout* column
        = startPage(this, QStringLiteral("userProfileScreen"), AppColors::lightGreybackgound(),
                    new AppBarWidget(QStringLiteral("الملف الشخصي"), true, this));

    // The scroll area has to exist before the first rebuild, which reads its scroll bar and puts
    // the body into it.
    m_scroll = page_scroll::area(this);
    m_scroll->setObjectName(QStringLiteral("profileScroll"));
    column->addWidget(m_scroll, 1);

    connect(&m_cubit, &CubitBase::changed, this, &UserProfileScreen::rebuild);
    // The crash reports row says what the user chose.
    connect(&CrashReportCubit::get(), &CubitBase::changed, this, &UserProfileScreen::rebuild);
    rebuild();
}

// The token can change while the page is hidden without either connected cubit reporting it.
// Comparing it with the value of the last build catches a sign-in or sign-out, and avoids a second
// build on an ordinary show.
void UserProfileScreen::showEvent(QShowEvent* event)
{
    if (m_builtSignedIn != !Utiles::userToken.isEmpty())
        rebuild();
    QWidget::showEvent(event);
}

// Widgets of an earlier body are gone soon after this call, so no pointer to a row, button or
// header may be kept across it. What must survive, such as the scroll position, is read first and
// put back at the end.
void UserProfileScreen::rebuild()
{
    const bool signedIn = !Utiles::userToken.isEmpty();
    m_builtSignedIn = signedIn;
    // Read while the old body is still in place; taking it out would reset the scroll bar's range
    // and with it the value.
    const int scrolled = m_scroll->verticalScrollBar()->value();

    QVBoxLayout* column = nullptr;
    QWidget* body = page_scroll::centredColumn(kContentWidth, column);
    body->setObjectName(QStringLiteral("profileBody"));
    ui::setMargins(column, 20, 24, 20, 28);
    ui::setSpacing(column, 12);
    column->addWidget(buildHeader(signedIn));
    ui::addSpace(column, 8);
    addMenu(column, signedIn);
    ui::addSpace(column, 8);
    addClosingButtons(column, signedIn);
    column->addStretch(1);
    ui::reapply(body);

    // The old body may be the sender of the tap that led here, so it goes once the event is over.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    // QScrollArea deletes the widget it holds as soon as another is set. That is why the old body
    // was taken out first and left to deleteLater.
    m_scroll->setWidget(body);
    // The new body has no final height yet, so the scroll bar would cut the value down to its
    // present range. One turn of the event loop later the layout is normally done. If the new body
    // is shorter, the value ends at its lowest position. With the scroll area as context, the call
    // is dropped if the page goes first.
    QTimer::singleShot(0, m_scroll,
                       [scroll = m_scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

// A guest gets an empty picture address and a fixed name, even if the cubit still holds a user.
// Fields are copied into the widgets, so a later change of the user shows only after the next
// rebuild.
QWidget* UserProfileScreen::buildHeader(bool signedIn)
{
    const AuthModel& user = m_cubit.userModel;
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("profileHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(column, 10);
    column->addWidget(
        new ProfileAvatar(signedIn, signedIn ? user.profile.value_or(QString()) : QString(), header), 0,
        Qt::AlignHCenter);

    // The fallback name replaces a missing name only; a name that is present but empty is shown as
    // it is.
    const QString name
        = signedIn ? user.name.value_or(QStringLiteral("اسم المستخدم")) : QStringLiteral("ضيف");
    auto* nameText = CustomText::styled(name, 22, 700, AppColors::greyShade(900), header);
    nameText->setObjectName(QStringLiteral("profileName"));
    nameText->setAlignment(Qt::AlignCenter);
    nameText->setWordWrap(true);
    column->addWidget(nameText);

    // Unlike the name, an empty email counts as missing, so the line with its icon is left out
    // altogether.
    if (signedIn && user.email && !user.email->isEmpty()) {
        auto* line = new QWidget(header);
        line->setObjectName(QStringLiteral("profileEmailLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        ui::setSpacing(row, 6);
        row->addWidget(new IconView(QStringLiteral("email"), AppColors::greyShade(600), 18, line));
        auto* email = CustomText::styled(*user.email, 15, 400, AppColors::greyShade(600), line);
        email->setObjectName(QStringLiteral("profileEmail"));
        // A long address stays on one line beside its icon, whereas the name above may wrap.
        email->setMaxLines(1);
        row->addWidget(email);
        column->addWidget(line, 0, Qt::AlignHCenter);
    }
    return header;
}

// The order of the calls is the order on the screen. A guest sees the five rows in the middle,
// from contact to crash reports; signing in adds the account rows above them and the deletion row
// below.
void UserProfileScreen::addMenu(QVBoxLayout* column, bool signedIn)
{
    auto* card = new RoundedBox(AppColors::white(), 16);
    card->setObjectName(QStringLiteral("profileMenu"));
    auto* rows = new QVBoxLayout(card);
    ui::setMargins(rows, 8);
    ui::setSpacing(rows, 2);

    // Each row's tile is its icon colour at 12% opacity, so a caller chooses one colour for both.
    // The lambda captures local variables by reference and must not be kept beyond this function.
    auto add = [&](const char* name, const QString& title, const QString& icon, QColor ink,
                   std::function<void()> onTap, const QColor& textColor = QColor(),
                   const QString& subtitle = {}) {
        QColor tile = ink;
        tile.setAlphaF(0.12);
        QWidget* row = _buildModernMenuItem(title, icon, tile, ink, std::move(onTap), textColor, subtitle);
        row->setObjectName(QString::fromLatin1(name));
        // The row is built without a parent and belongs to the card from here on, so it is deleted
        // with the body.
        row->setParent(card);
        rows->addWidget(row);
    };

    if (signedIn) {
        add("menuEditProfile", QStringLiteral("ملفي الشخصي"), QStringLiteral("person_outline"),
            AccentColors::blue(), [this] { openProfileEditing(); });
        // The switch is read while the menu is built; a change to it shows at the next rebuild.
        if (Utiles::isEnabled)
            add("menuTransactions", QStringLiteral("المعاملات المالية"), QStringLiteral("credit_card"),
                AccentColors::green(), [this] { open(this, Routes::transactions); });
        add("menuDevices", QStringLiteral("أجهزتي"), QStringLiteral("devices"), AccentColors::purple(),
            [this] { open(this, Routes::myDevices); });
        add("menuReferrals", QStringLiteral("الإحالات الخاصة بي"), QStringLiteral("card_giftcard"),
            AccentColors::orange(), [this] { _showReferralBottomSheet(this, m_cubit); });
        add("menuChangePassword", QStringLiteral("تغيير كلمة المرور"), QStringLiteral("lock_outline"),
            AccentColors::teal(), [this] { open(this, Routes::changePassword); });
    }
    add("menuContactUs", QStringLiteral("تواصل معنا"), QStringLiteral("support_agent"),
        AccentColors::indigo(), [this] { open(this, Routes::contactUs); });
    add("menuTerms", QStringLiteral("الشروط والأحكام"), QStringLiteral("description"),
        AccentColors::blueGrey(),
        [this] { open(this, Routes::cmsPage, CmsPageArrguments { QStringLiteral("terms-conditions") }); });
    add("menuAbout", QStringLiteral("عن التطبيق"), QStringLiteral("info"), AccentColors::cyan(),
        [this] { open(this, Routes::cmsPage, CmsPageArrguments { QStringLiteral("about") }); });
    // The version under the title is read when the row is built. The check's answer comes from the
    // update cubit, so the tap needs nothing from this page and does not capture it.
    add(
        "menuCheckUpdates", QStringLiteral("التحقق من التحديثات"), QStringLiteral("system_update_alt"),
        AccentColors::deepPurple(), [] { UpdateCubit::get().checkForUpdates(); }, QColor(),
        QStringLiteral("الإصدار %1").arg(UpdateCubit::get().currentVersion()));
    // The consent has three values: not chosen yet, yes and no. The subtitle tests first whether
    // there is a choice and then what it is, so a stored "no" gives the last text and not the
    // first.
    const std::optional<bool> reports = CrashReportCubit::consent();
    add(
        "menuCrashReports", QStringLiteral("تقارير الأعطال"), QStringLiteral("bug_report"),
        AccentColors::brown(), [] { CrashReportCubit::get().askFromSettings(); }, QColor(),
        !reports       ? QStringLiteral("لم تختر بعد")
            : *reports ? QStringLiteral("تُرسل بإذنك")
                       : QStringLiteral("لا تُرسل"));
    // Kept at the very end and red in icon and title, so it stands apart from the everyday rows.
    if (signedIn)
        add(
            "menuDeleteAccount", QStringLiteral("حذف حسابي"), QStringLiteral("delete_outline"),
            AppColors::red(), [this] { confirmAccountDeletion(); }, AppColors::red());
    column->addWidget(card);
}

// A signed-in user gets only the logout button and the function returns. What follows is for
// guests: a filled button to sign in and an outlined one to register.
void UserProfileScreen::addClosingButtons(QVBoxLayout* column, bool signedIn)
{
    if (signedIn) {
        auto* logout
            = new DefaultButton(QStringLiteral("تسجيل الخروج"), [this] { AuthCubit::get(this).logout(); });
        logout->setObjectName(QStringLiteral("logoutButton"));
        logout->setBackgroundColor(AppColors::red());
        logout->setLabelColor(AppColors::white());
        logout->setIconName(QStringLiteral("logout"));
        column->addWidget(logout);
        return;
    }
    auto* login
        = new DefaultButton(QStringLiteral("تسجيل الدخول"), [this] { open(this, Routes::loginSeparate); });
    login->setObjectName(QStringLiteral("loginButton"));
    login->setLabelColor(AppColors::white());
    login->setIconName(QStringLiteral("login"));
    column->addWidget(login);
    auto* create = new DefaultButton(QStringLiteral("إنشاء حساب جديد"),
                                     [this] { open(this, Routes::registerSeparate); });
    create->setObjectName(QStringLiteral("registerButton"));
    create->setOutlined(true);
    create->setLabelColor(AppColors::primiry());
    create->setIconName(QStringLiteral("person_add"));
    column->addWidget(create);
}

void UserProfileScreen::openProfileEditing()
{
    WidgetNavigator* nav = WidgetNavigator::of(this);
    if (!nav)
        return;
    // If nothing was pushed, this page is still on top; the test below then connects nothing, and
    // no reload is tied to this page's own end.
    nav->pushNamed(Routes::updateUserData);
    // The editing page may have changed the user: reload it once that page is gone.
    if (QWidget* page = nav->topPage(); page && page != this) {
        // The connection runs from the editing page to the cubit, without this page. The reload
        // therefore still happens if this page is gone by then, and the connection ends by itself
        // if the cubit goes first.
        HomeLayoutCubit* cubit = &m_cubit;
        connect(page, &QObject::destroyed, cubit, [cubit] { cubit->getUserData(); });
    }
}

// Nothing is deleted on the tap itself: the request starts only in the first callback, after a
// "yes". The "no" callback just pops the navigator.
void UserProfileScreen::confirmAccountDeletion()
{
    OverLays::yesOrNoDialog(
        this, [this] { AuthCubit::get(this).deleteUser(); }, QStringLiteral("نعم"),
        [this] {
            if (auto* nav = WidgetNavigator::of(this))
                nav->pop();
        },
        QStringLiteral("لا"), tr_(QStringLiteral("حذف حسابي")));
}

// The returned row has no parent, so the caller must give it one. The texts passed in are fixed
// for the row's life; a changed subtitle takes a rebuild.
QWidget* UserProfileScreen::_buildModernMenuItem(const QString& title, const QString& iconName,
                                                 const QColor& tileColor, const QColor& iconColor,
                                                 std::function<void()> onTap, const QColor& textColor,
                                                 const QString& subtitle)
{
    auto* row = new MenuRow;
    // The title is stored for lookup and for assistive tools only; what is seen on the row is the
    // label created below.
    row->setProperty("title", title);
    row->setText(title);
    row->setAccessibleName(title);
    if (!subtitle.isEmpty())
        row->setAccessibleDescription(subtitle);
    auto* layout = new QHBoxLayout(row);
    ui::setMargins(layout, 10, 8, 10, 8);
    ui::setSpacing(layout, 14);
    auto* tile = RoundedBox::iconTile(iconName, tileColor, iconColor, 42, 22, 10, row);
    // The tile, the texts and the chevron let mouse events through to the row. Otherwise a press
    // on one of them might not count as a click on the button.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    // An invalid colour, the default in addMenu, means the usual dark grey; only the deletion row
    // passes another one.
    auto* label = CustomText::styled(title, 16, 500,
                                     textColor.isValid() ? textColor : AppColors::greyShade(900), row);
    label->setObjectName(QStringLiteral("menuTitle"));
    label->setMaxLines(1);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(label);
    if (!subtitle.isEmpty()) {
        auto* caption = CustomText::styled(subtitle, 13, 400, AppColors::greyShade(600), row);
        caption->setObjectName(QStringLiteral("menuSubtitle"));
        caption->setMaxLines(1);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(caption);
    }
    layout->addLayout(texts, 1);
    auto* chevron = new IconView(QStringLiteral("arrow_forward_ios"), AppColors::greyShade(400), 16, row);
    chevron->setMirrored(true);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(chevron);
    // The callback is moved into the connection and lives as long as the row. A tap may lead to a
    // rebuild while it is still running, which works because rebuild deletes the old body later
    // and not at once. An empty callback makes the tap do nothing.
    QObject::connect(row, &QAbstractButton::clicked, row, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return row;
}

QWidget* UserProfileScreen::_buildDefaultAvatar(QWidget* parent)
{
    return new DefaultAvatar(parent);
}

// A value that cannot be copied is a placeholder: it is greyed and gets no copy button. The box
// has no parent until the caller adds it to a layout.
QWidget* UserProfileScreen::_buildCopyableField(bool copyable, const QString& value)
{
    auto* box = new RoundedBox(AppColors::greyShade(50), 10, nullptr, AppColors::greyShade(300));
    box->setProperty("copyable", copyable);
    auto* row = new QHBoxLayout(box);
    // The margin is smaller on the trailing side, where the copy button brings space of its own.
    ui::setMargins(row, 14, 6, 6, 6);
    ui::setSpacing(row, 8);
    auto* shown = CustomText::styled(value, 15, 500,
                                     copyable ? AppColors::greyShade(900) : AppColors::greyShade(500), box);
    shown->setObjectName(QStringLiteral("copyableText"));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setMaxLines(2);
    // A link is read left to right even on a right-to-left page.
    shown->setWordWrap(true);
    // Keeps a field without a button about as tall as one that has it.
    ui::setMinimumHeight(shown, 36);
    row->addWidget(shown, 1);
    if (copyable) {
        QToolButton* copy = bar_buttons::icon(QStringLiteral("content_copy"), QStringLiteral("نسخ"),
                                              QStringLiteral("copyButton"), AppColors::primiry(), box);
        // The value is captured by copy, so the button still copies the text shown here after the
        // user's data has changed.
        QObject::connect(copy, &QToolButton::clicked, copy, [value] { _copyToClipboard(value); });
        row->addWidget(copy);
    }
    return box;
}

void UserProfileScreen::_copyToClipboard(const QString& value)
{
    ShareSheet::copy(value);
}

void UserProfileScreen::_showReferralBottomSheet(QWidget* context, HomeLayoutCubit& cubit)
{
    // Looked up before anything is created, so returning without a navigator leaves no sheet
    // behind.
    WidgetNavigator* nav = WidgetNavigator::of(context);
    if (!nav)
        return;
    // Taken once: the count, both fields and the shared text agree with each other even if the
    // user is reloaded while the sheet is open.
    const ReferralSnapshot snapshot = ReferralSnapshot::of(cubit.userModel);

    auto* sheet = new BottomSheetSurface;
    sheet->setObjectName(Dialogs::referralSheet);
    sheet->setAccessibleName(QStringLiteral("الإحالات الخاصة بي"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    ui::setMargins(column, 20, 14, 20, 20);
    ui::setSpacing(column, 12);

    auto* header = new QHBoxLayout;
    auto* title
        = CustomText::styled(QStringLiteral("الإحالات الخاصة بي"), 19, 700, AppColors::greyShade(900), sheet);
    header->addWidget(title, 1);
    QToolButton* close = bar_buttons::icon(QStringLiteral("close"), QStringLiteral("إغلاق"),
                                           QStringLiteral("referralClose"), AppColors::greyShade(700), sheet);
    // Names the sheet to remove instead of popping whatever is on top, so another entry above it
    // is not closed by mistake.
    QObject::connect(close, &QToolButton::clicked, sheet, [sheet] {
        if (auto* nav = WidgetNavigator::of(sheet))
            nav->popRoute(sheet);
    });
    header->addWidget(close);
    column->addLayout(header);

    column->addWidget(referralCountCard(snapshot.count, sheet));

    column->addWidget(CustomText::styled(QStringLiteral("كود الإحالة الخاص بك"), 15, 600,
                                         AppColors::greyShade(900), sheet));
    // Adding the field to the column makes the body its parent. The copy button is named
    // separately for the code and the link, because a screen reader would otherwise announce two
    // identical buttons.
    QWidget* code = _buildCopyableField(snapshot.codeCopyable(), snapshot.code);
    code->setObjectName(QStringLiteral("referralCodeField"));
    nameCopyButton(code, QStringLiteral("نسخ كود الإحالة"));
    column->addWidget(code);

    column->addWidget(CustomText::styled(QStringLiteral("رابط الإحالة الخاص بك"), 15, 600,
                                         AppColors::greyShade(900), sheet));
    QWidget* link = _buildCopyableField(snapshot.linkCopyable(), snapshot.link);
    link->setObjectName(QStringLiteral("referralLinkField"));
    nameCopyButton(link, QStringLiteral("نسخ رابط الإحالة"));
    column->addWidget(link);

    column->addWidget(referralInfoBox(sheet));

    auto* share = new DefaultButton(QStringLiteral("مشاركة كود الإحالة"));
    share->setObjectName(QStringLiteral("referralShare"));
    share->setLabelColor(AppColors::white());
    share->setIconName(QStringLiteral("share"));
    // Without a link the button stays on the sheet but gets no handler. A missing code does not
    // prevent sharing; its placeholder then stands in the text. The text is composed now and kept
    // by the handler.
    if (snapshot.canShare())
        share->setOnPressed([share, text = snapshot.shareText()] { ShareSheet::show(share, text); });
    column->addWidget(share);

    // Room for an on-screen keyboard, where the system has one.
    QInputMethod* input = QGuiApplication::inputMethod();
    // The keyboard's height is in pixels, while the margins are given in unscaled units, so it is
    // divided by the scale first. A keyboard of 300 pixels at a scale of 1.5 adds 200 to the usual
    // 20. The lower limit of 0.1 prevents a division by zero.
    auto keepClearOfKeyboard = [column, input] {
        ui::setMargins(column, 20, 14, 20,
                       20 + input->keyboardRectangle().height() / qMax(0.1, ui::Scale::factor()));
    };
    // The sheet is the context object, so the handler, which holds a pointer to the sheet's
    // column, is disconnected when the sheet is destroyed.
    QObject::connect(input, &QInputMethod::keyboardRectangleChanged, sheet, keepClearOfKeyboard);
    // The keyboard may be open already, in which case no change signal would come; without a
    // keyboard this sets the same margins as before.
    keepClearOfKeyboard();

    sheet->setBody(body);
    // Runs once the body is in the sheet, so that the widgets added above are reached as well, and
    // before the sheet is shown.
    ui::reapply(sheet);
    nav->pushModal(Dialogs::referralSheet, sheet, WidgetNavigator::Kind::bottomSheet, {});
}
