/*
 * Shows the instructors as a searchable grid and opens the details of the one activated. The
 * constructor has the cubit make a new controller, builds the search bar, result line and grid
 * around it, and then connects the signals. From there the pages reach the grid through the
 * controller, while rebuild refreshes the result line and the empty view on cubit changes and text
 * edits. The cubit outlives the screen, so a search text from an earlier visit is already there at
 * the first rebuild.
 */
#include "presentation/screens/mentors/mentors_screen.h"

#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/models/instructors/instructor_texts.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/screens/mentors/cubit/mentors_cubit.h"
#include "presentation/screens/mentors/widgets/mentor_grid_card.h"
#include "presentation/screens/mentors/widgets/mentors_search_bar.h"
#include "presentation/shared/page_start.h"
#include "presentation/shimmers/mentors_grid_shimmer.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// The grid keeps cards of a readable size on a wide window.
constexpr double kContentWidth = 760;

} // namespace

MentorsScreen::MentorsScreen(QWidget* parent) : QWidget(parent), m_cubit(&MentorsCubit::get(this))
{
    // Must come first: the constructor dereferences mentorsController further down, and it is null
    // until initMentors has run.
    m_cubit->initMentors();

    m_bar = new AppBarWidget(QStringLiteral("المحاضرين"), true, this);
    QVBoxLayout* page
        = startPage(this, QStringLiteral("mentorsScreen"), AppColors::lightGreybackgound(), m_bar);

    auto* body = new QWidget(this);
    auto* centre = new QHBoxLayout(body);
    ui::setMargins(centre, 16, 12, 16, 0);
    centre->addStretch(1);
    auto* content = new QWidget(body);
    ui::setMaximumWidth(content, kContentWidth);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(content);
    ui::setMargins(column, 0);
    ui::setSpacing(column, 8);
    // The large stretch gives the content nearly all the width until it reaches its maximum, after
    // which the two side stretches share the rest and centre it. At one pixel a unit, a body 1000
    // wide has 968 inside its margins: 760 for the content and 104 on each side.
    centre->addWidget(content, 1000);
    centre->addStretch(1);
    page->addWidget(body, 1);

    m_search = new MentorsSearchBar(*m_cubit, content);
    column->addWidget(m_search);
    m_resultLine = new CustomText(QString(), TextStyleEnum::normal, content);
    m_resultLine->setObjectName(QStringLiteral("mentorsSearchResult"));
    m_resultLine->setFontSize(13);
    m_resultLine->setTextColor(AppColors::greyShade(600));
    QFont italic = m_resultLine->font();
    italic.setItalic(true);
    m_resultLine->setFont(italic);
    m_resultLine->setMaxLines(1);
    column->addWidget(m_resultLine);

    auto* controller = m_cubit->mentorsController;
    // The roles belong to the controller, not to the delegate, so they are bound before the grid
    // gets it and again for a controller that replaces it.
    MentorGridCard::bindRoles(*controller);
    m_delegate = new MentorGridCard;
    m_grid = new PagedListView(controller, m_delegate, content);
    m_grid->setObjectName(QStringLiteral("mentorsGrid"));
    m_grid->listView()->setObjectName(QStringLiteral("mentorsGridView"));
    // Said when the grid takes the focus, before its first card.
    m_grid->listView()->setAccessibleName(QStringLiteral("المحاضرين"));
    m_grid->listView()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setAspectGridMode(3, MentorGridCard::widthOverHeight, MentorGridCard::gapUnits);
    m_grid->setFirstPageLoadingView(new MentorsGridShimmer);
    // The cubit is captured as a guarded pointer, so a retry after it has been destroyed does
    // nothing.
    QPointer<MentorsCubit> cubit = m_cubit;
    auto* error = new ErrorWidgetWithTryAgain([cubit] {
        if (cubit)
            cubit->refreshMentors();
    });
    error->setObjectName(QStringLiteral("mentorsErrorView"));
    m_grid->setFirstPageErrorView(error);
    // makeEmptyView also sets the m_empty members that rebuild writes to, so it has to run before
    // the first rebuild.
    m_grid->setNoItemsView(makeEmptyView());
    // A further page that cannot be read: the grid starts again at page 1.
    m_grid->setNextPageRetry(QStringLiteral("خطأ في تحميل البيانات"), QStringLiteral("إعادة المحاولة"),
                             [cubit] {
                                 if (cubit)
                                     cubit->refreshMentors();
                             });
    column->addWidget(m_grid, 1);

    connect(m_grid->listView(), &ItemListView::itemActivated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openMentor(index.row());
    });
    // Another initMentors replaces the controller and schedules the old one for deletion, so the
    // grid must move to the new one at once. Binding the roles first means the cards have their
    // data as soon as the grid shows them.
    connect(m_cubit, &MentorsCubit::controllerChanged, this, [this] {
        if (!m_cubit || !m_cubit->mentorsController)
            return;
        MentorGridCard::bindRoles(*m_cubit->mentorsController);
        m_grid->setController(m_cubit->mentorsController);
    });
    connect(m_cubit, &CubitBase::changed, this, &MentorsScreen::rebuild);
    // The text changes with each edit, ahead of the delayed search, so the result line follows the
    // typing while the grid still shows the earlier list.
    connect(m_cubit->searchController, &TextEditingController::textChanged, this, &MentorsScreen::rebuild);
    // The signals report later changes only, so this call fills in the starting texts.
    rebuild();
}

void MentorsScreen::openMentor(int row)
{
    // A refresh can shorten the list, so the row is checked against the controller's present count
    // before it is used.
    if (!m_grid->controller() || row < 0 || row >= m_grid->controller()->rowCount())
        return;
    const QString id = m_grid->controller()->index(row).data(MentorGridCard::idRole).toString();
    // The details page is opened by id, so a card without one does nothing when activated.
    if (id.isEmpty())
        return;
    if (Navigator* nav = Utiles::navigatorKey().currentState())
        nav->pushNamed(Routes::mentorDetails, MentorDetailsArgs { id });
}

// Derives everything from the current search text and keeps no state of its own, so it can be
// called at any time and repeatedly once the constructor has made the widgets.
void MentorsScreen::rebuild()
{
    if (!m_cubit)
        return;
    const QString text = m_cubit->searchController->text();
    m_resultLine->setText(instructor_texts::searchResultLine(text));
    m_resultLine->setVisible(!text.isEmpty());

    // The empty view has two forms. With a search text it names the search, suggests other words
    // and offers to clear it; without one it says that there are no instructors yet and hides the
    // clear link.
    const bool searching = !text.isEmpty();
    m_emptyIcon->setIconName(searching ? QStringLiteral("search_off") : QStringLiteral("person_off"));
    m_emptyTitle->setText(searching ? instructor_texts::noResultsLine(text)
                                    : QStringLiteral("لا يوجد مدربين متاحين حالياً"));
    m_emptyHint->setText(searching ? QStringLiteral("جرب البحث بكلمات أخرى")
                                   : QStringLiteral("سيتم إضافة المحاضرين قريباً"));
    m_emptyClear->setVisible(searching);
}

// Builds the empty view once, with blank title and hint that rebuild fills in. The view has no
// parent, so the caller must hand it to the grid, and its widgets are kept in members so that they
// can be changed in place.
QWidget* MentorsScreen::makeEmptyView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("mentorsEmptyView"));
    auto* column = new QVBoxLayout(view);
    ui::setMargins(column, 20);
    ui::setSpacing(column, 10);
    column->addStretch(1);
    m_emptyIcon = new IconView(QStringLiteral("person_off"), AppColors::greyShade(400), 72, view);
    m_emptyIcon->setObjectName(QStringLiteral("mentorsEmptyIcon"));
    column->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    m_emptyTitle = CustomText::centred(QString(), 18, 600, AppColors::greyShade(700), view);
    m_emptyTitle->setObjectName(QStringLiteral("mentorsEmptyTitle"));
    column->addWidget(m_emptyTitle);
    m_emptyHint = CustomText::centred(QString(), 14, 400, AppColors::greyShade(600), view);
    m_emptyHint->setObjectName(QStringLiteral("mentorsEmptyHint"));
    column->addWidget(m_emptyHint);
    m_emptyClear = new TextLinkButton(QStringLiteral("مسح البحث"), view);
    m_emptyClear->setObjectName(QStringLiteral("mentorsEmptyClear"));
    // clearSearch empties the text and restarts the list, and the next rebuild then hides this
    // link.
    connect(m_emptyClear, &QAbstractButton::clicked, this, [this] {
        if (m_cubit)
            m_cubit->clearSearch();
    });
    column->addWidget(m_emptyClear, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}
