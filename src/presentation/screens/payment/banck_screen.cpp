/*
 * Shows the bank account fields from the shared settings and lets the user copy the account
 * number. The page starts a settings request on its own cubit, and each state change comes back
 * through onState, which sets the loading and error flags or rebuilds the rows. The rows are read
 * from Utiles::settingModel and not from the state itself, so the state only tells when to read.
 */
#include "presentation/screens/payment/banck_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/over_lays.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/splash/cubit/splash_cubit.h"
#include "presentation/shared/bar_buttons.h"
#include "presentation/shared/page_start.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double kBarHeight = 70;
constexpr double kContentWidth = 720;

// One bank field of the settings in memory; "" when the settings, or the field, are absent.
QString bankField(std::optional<QString> Settings::*field)
{
    // The member pointer picks the field, so bankField(&Settings::phone) reads settings->phone.
    // Both levels are optional, and either one being empty gives an empty string.
    const std::optional<Settings>& s = Utiles::settingModel.settings;
    return s ? ((*s).*field).value_or(QString()) : QString();
}
} // namespace

BanckScreen::BanckScreen(QWidget* parent) : QWidget(parent)
{
    m_cubit = new SplashCubit(this);
    m_bar = new AppBarWidget(QStringLiteral("الدفع عبر البنك"), false, this);
    ui::setFixedHeight(m_bar, kBarHeight);
    QVBoxLayout* column = startPage(this, QStringLiteral("banckScreen"), AppColors::white(), m_bar);

    m_rows = new QWidget;
    m_rows->setObjectName(QStringLiteral("bankRows"));
    auto* rowsLayout = new QVBoxLayout(m_rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_area = new LoadingAndError(m_rows, nullptr, this);
    m_area->setObjectName(QStringLiteral("bankArea"));
    column->addWidget(m_area, 1);

    // Connected before the request starts, so that its first state change is not missed. The
    // direct call to onState shows the state the cubit already has.
    connect(m_cubit, &CubitBase::changed, this, &BanckScreen::onState);
    onState();
    m_cubit->getSetting();
}

BanckScreen::~BanckScreen()
{
    // Runs before the QWidget destructor deletes the child objects, so the cubit still exists
    // here.
    m_cubit->close();
}

void BanckScreen::copyAccountNumber(const QString& number)
{
    QGuiApplication::clipboard()->setText(number);
    OverLays::snack(SnakState::success, QStringLiteral("تم نسخ رقم الحساب"));
}

void BanckScreen::onState()
{
    const SplashStates& state = m_cubit->state();
    m_area->setFlags(state.is<GetSettingErrorState>(), state.is<GetSettingLoadingState>());
    // While loading or after an error the old rows stay as they are; any other state, the first
    // one included, rebuilds them from the settings in memory.
    if (!state.is<GetSettingErrorState>() && !state.is<GetSettingLoadingState>())
        rebuildRows();
}

void BanckScreen::rebuildRows()
{
    QLayout* outer = m_rows->layout();
    // takeAt hands the layout item to the caller, so it is deleted here, while its widget needs
    // its own removal. The stretches have no widget. Hiding comes first because deleteLater leaves
    // the widget alive until control returns to the event loop.
    while (QLayoutItem* item = outer->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }

    auto* holder = new QWidget(m_rows);
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(holder);
    // Beyond this width the content stays centred in the holder instead of growing.
    ui::setMaximumWidth(content, kContentWidth);
    centre->addWidget(content);
    auto* grid = new QGridLayout(content);
    ui::setMargins(grid, 24, 0, 24, 0);
    grid->setHorizontalSpacing(ui::dp(12));
    grid->setVerticalSpacing(ui::dp(20));
    grid->setColumnStretch(1, 1);

    struct Row
    {
        // Prefix of the object names: "bankName" gives "bankNameLabel" and "bankNameValue".
        const char* name;
        QString label;
        QString value;
    };
    const QString accountNumber = bankField(&Settings::bankAccountNumber);
    const Row rows[] = {
        { "bankName", QStringLiteral("اسم البنك: "), bankField(&Settings::bankName) },
        { "bankAccountNumber", QStringLiteral("رقم الحساب :"), accountNumber },
        { "bankAccountName", QStringLiteral("أسم صاحب الحساب"), bankField(&Settings::bankAccountName) },
        { "bankPhone", QStringLiteral("رقم صاحب الحساب"), bankField(&Settings::phone) },
    };
    int r = 0;
    for (const Row& row : rows) {
        auto* label = CustomText::styled(row.label, 20, 500, AppColors::black(), content);
        label->setObjectName(QString::fromLatin1(row.name) + QStringLiteral("Label"));
        auto* value = CustomText::styled(row.value, 20, 500, AppColors::black(), content);
        value->setObjectName(QString::fromLatin1(row.name) + QStringLiteral("Value"));
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Top alignment keeps the label beside the first line of a value that wraps.
        grid->addWidget(label, r, 0, Qt::AlignTop);
        grid->addWidget(value, r, 1);
        ++r;
    }
    if (!accountNumber.isEmpty()) {
        QToolButton* copy
            = bar_buttons::icon(QStringLiteral("content_copy"), QStringLiteral("نسخ رقم الحساب"),
                                QStringLiteral("copyAccountNumber"), AppColors::greyText(), content);
        // The number is captured by value, so the button copies the number that was shown when its
        // row was built.
        connect(copy, &QToolButton::clicked, copy, [accountNumber] { copyAccountNumber(accountNumber); });
        // Grid row 1 is the place of the account number in the array above; reordering the array
        // means changing this number too.
        grid->addWidget(copy, 1, 2, Qt::AlignVCenter);
    }

    // The cast holds because the constructor gave m_rows a QVBoxLayout. The two equal stretches
    // centre the holder vertically, and the next rebuild removes all three items.
    auto* column = static_cast<QVBoxLayout*>(outer);
    column->addStretch(1);
    column->addWidget(holder);
    column->addStretch(1);
    ui::reapply(holder);
}
