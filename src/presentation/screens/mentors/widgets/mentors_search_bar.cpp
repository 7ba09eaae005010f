/*
 * Builds the search field and keeps its text equal to the one in the MentorsCubit's
 * searchController. An edit goes out through onChange to searchEdited, and a change of the
 * controller's text comes back through textChanged into the field. The clear button empties
 * nothing itself: it asks the cubit, and rebuild then shows or hides it by the text the cubit
 * holds.
 */
#include "presentation/screens/mentors/widgets/mentors_search_bar.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/componants/icon_button.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/mentors/cubit/mentors_cubit.h"

#include <QVBoxLayout>

MentorsSearchBar::MentorsSearchBar(MentorsCubit& cubit, QWidget* parent) : QWidget(parent), m_cubit(&cubit)
{
    setObjectName(QStringLiteral("mentorsSearchBar"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 0);

    m_clear = new IconButton(QStringLiteral("مسح البحث"));
    m_clear->setObjectName(QStringLiteral("mentorsSearchClear"));
    m_clear->setIcon(AppIcons::icon(QStringLiteral("close"), AppColors::greyShade(600)));
    ui::setFixedSize(m_clear, 32, 32);
    connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, m_clear,
            [this] { m_clear->setIconSize(QSize(ui::dp(20), ui::dp(20))); });
    // The signal above tells of later scale changes only, so the first size is set by hand.
    m_clear->setIconSize(QSize(ui::dp(20), ui::dp(20)));

    DefaultTextField::Options options;
    options.hintText = QStringLiteral("ابحث عن مدرب...");
    options.prefixIcon = new IconView(QStringLiteral("search"), AppColors::greyShade(600), 22);
    options.hideDivider = true;
    options.suffixIcon = m_clear;
    options.onChange = [this](const QString& text) {
        if (m_cubit)
            m_cubit->searchEdited(text);
    };
    m_field = new DefaultTextField(std::move(options), this);
    m_field->setObjectName(QStringLiteral("mentorsSearchField"));
    // The cubit may still hold a search from an earlier visit, so the field starts with that text.
    m_field->setText(cubit.searchController->text());
    column->addWidget(m_field);

    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_cubit)
            m_cubit->clearSearch();
    });
    // A text the holder placed (emptied by a clear) shows in the field.
    connect(cubit.searchController, &TextEditingController::textChanged, this, [this](const QString& text) {
        // A text the field already shows is not written again, so an edit that comes back from the
        // holder ends here.
        if (m_field->text() != text)
            m_field->setText(text);
        rebuild();
    });
    connect(&cubit, &CubitBase::changed, this, &MentorsSearchBar::rebuild);
    rebuild();
}

void MentorsSearchBar::rebuild()
{
    if (!m_cubit)
        return;
    const bool hasText = !m_cubit->searchController->text().isEmpty();
    // The focus moves before the button is hidden; otherwise Qt would pass it on to some other
    // widget, and the user could not simply go on typing.
    if (!hasText && m_clear->hasFocus())
        m_field->editor()->setFocus(Qt::OtherFocusReason);
    m_clear->setVisible(hasText);
}
