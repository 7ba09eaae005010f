/*
 * Builds a row of a self-painted check box, a plain text and an underlined link. The box holds the
 * checked state: isChecked() reads it back, and its toggled signal carries each change to the
 * callback given at construction. The link leaves that state alone and asks the enclosing
 * navigator to push the terms page.
 */
#include "presentation/screens/auth/accept_terms.h"

#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/localization.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/screens/auth/text_link_button.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>

namespace {
// A check box drawn at the current scale: an outlined rounded square, filled with the primary
// colour and a white tick when checked.
class TermsCheckBox : public QAbstractButton
{
public:
    explicit TermsCheckBox(QWidget* parent) : QAbstractButton(parent)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        ui::setFixedSize(this, 40, 40);
        // The button has no text of its own, so the name joins the two wordings shown beside it.
        setAccessibleName(Localization::tr(QStringLiteral("اوافق علي")) + QLatin1Char(' ')
                          + Localization::tr(QStringLiteral("الشروط والاحكام")));
        FocusRing::attach(this, FocusRing::circle);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double side = ui::dpf(18);
        // Centres the drawn square in the larger click area: at a scale of 1, an 18 square in 40
        // leaves 11 on each side.
        const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
        const double w = qMax(1.0, ui::dpf(2));
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::primiry());
            p.drawRoundedRect(box, ui::dpf(2), ui::dpf(2));
            // The tick takes nine tenths of the square, cut to whole pixels: 18 gives 16.2, so 16.
            const int s = int(side * 0.9);
            p.drawPixmap(QRect(int(box.center().x() - s / 2.0), int(box.center().y() - s / 2.0), s, s),
                         AppIcons::pixmap(QStringLiteral("check"), AppColors::white(), s));
        } else {
            p.setPen(QPen(AppColors::greyShade(600), w));
            p.setBrush(Qt::NoBrush);
            // A pen paints half its width on either side of the path. Moving the path in by w / 2
            // keeps the outline within the square, so both looks have the same outer size.
            p.drawRoundedRect(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), ui::dpf(2), ui::dpf(2));
        }
    }
};
} // namespace

AcceptTerms::AcceptTerms(std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("acceptTerms"));
    auto* row = new QHBoxLayout(this);
    ui::setMargins(row, 20, 0, 20, 0);
    ui::setSpacing(row, 0);

    m_check = new TermsCheckBox(this);
    m_check->setObjectName(QStringLiteral("acceptTermsCheck"));
    // toggled also fires when code changes the check, not just on a click. An empty callback is
    // allowed.
    connect(m_check, &QAbstractButton::toggled, this, [this](bool checked) {
        if (m_onChanged)
            m_onChanged(checked);
    });
    row->addWidget(m_check);

    auto* agree = new CustomText(Localization::tr(QStringLiteral("اوافق علي")), TextStyleEnum::normal, this);
    row->addWidget(agree);

    m_terms = new TextLinkButton(Localization::tr(QStringLiteral("الشروط والاحكام")), this);
    m_terms->setObjectName(QStringLiteral("termsButton"));
    m_terms->setTextColor(AppColors::primiry());
    m_terms->setTextFont(textStyleOf(TextStyleEnum::normal).size, 500);
    m_terms->setUnderline(true);
    // The navigator is looked up at the click, from wherever the row then sits; without one the
    // click does nothing.
    connect(m_terms, &QAbstractButton::clicked, this, [this] {
        if (auto* nav = WidgetNavigator::of(this))
            nav->pushNamed(Routes::cmsPage, CmsPageArrguments { QStringLiteral("terms-conditions") });
    });
    row->addWidget(m_terms);
    row->addStretch(1);
}

bool AcceptTerms::isChecked() const
{
    return m_check->isChecked();
}
