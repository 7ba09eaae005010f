/*
 * Shows the cubit's download, failure and hand-over states in one dialog that stays open across
 * them. Each change of the cubit runs rebuild, which refreshes the texts and the bar every time
 * but replaces the buttons only when the kind of state differs from m_shown. The buttons call the
 * cubit and wait for its next state. The bar paints itself, and an empty range stands for a
 * download of unknown size.
 */
#include "presentation/screens/updates/update_progress_dialog.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/share_sheet.h"
#include "presentation/screens/updates/cubit/update_cubit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr double kBarHeight = 10;
// Progress is scaled to thousandths because the bar counts in int, while a package's size in bytes
// is a qint64.
constexpr int kSteps = 1000;

QString mebibytes(qint64 bytes)
{
    // 1572864 bytes give "1.5".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}
} // namespace

UpdateProgressBar::UpdateProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, kSteps);
    setTextVisible(false);
}

QSize UpdateProgressBar::sizeHint() const
{
    return { ui::dp(200), ui::dp(kBarHeight) };
}

QSize UpdateProgressBar::minimumSizeHint() const
{
    return { ui::dp(40), ui::dp(kBarHeight) };
}

void UpdateProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track(rect());
    const double r = track.height() / 2;
    p.setBrush(AppColors::greyShade(200));
    p.drawRoundedRect(track, r, r);
    // A range of 0 to 0 means the size is unknown. The whole track is then filled in a paler
    // colour, and the division below is not reached with a zero span.
    const bool busy = maximum() == minimum();
    const double share = busy ? 1.0 : double(value() - minimum()) / double(maximum() - minimum());
    if (share <= 0)
        return;
    QRectF fill = track;
    // The fill is never narrower than the bar is high, so its rounded ends keep their shape. On a
    // bar 200 wide and 10 high, 2% would be 4 wide and is drawn 10 wide.
    fill.setWidth(std::max(track.height(), track.width() * std::min(1.0, share)));
    // The bar grows from where reading starts.
    if (layoutDirection() == Qt::RightToLeft)
        fill.moveRight(track.right());
    QColor colour = AppColors::primiry();
    if (busy)
        colour.setAlphaF(0.45);
    p.setBrush(colour);
    p.drawRoundedRect(fill, r, r);
}

UpdateProgressDialog::UpdateProgressDialog(UpdateCubit& cubit, QWidget* parent)
    : PromptDialog(route, QStringLiteral("system_update_alt"), QString(), parent), m_cubit(cubit)
{
    m_message = CustomText::styled(QString(), 16, 500, AppColors::greyShade(800), this);
    m_message->setObjectName(QStringLiteral("updateMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body()->addWidget(m_message);

    m_bar = new UpdateProgressBar(this);
    m_bar->setObjectName(QStringLiteral("updateProgressBar"));
    m_bar->setAccessibleName(QStringLiteral("تقدم تنزيل التحديث"));
    body()->addWidget(m_bar);

    m_size = CustomText::styled(QString(), 14, 400, AppColors::greyShade(700), this);
    m_size->setObjectName(QStringLiteral("updateSize"));
    body()->addWidget(m_size);

    connect(&cubit, &CubitBase::changed, this, &UpdateProgressDialog::rebuild);
    // The first call fills the dialog from the state the cubit is already in, as no change signal
    // comes for it.
    rebuild();
}

QString UpdateProgressDialog::sizeText(qint64 received, qint64 total)
{
    if (total <= 0)
        return QStringLiteral("%1 ميغابايت").arg(mebibytes(received));
    // Integer division rounds down, so 100% appears only when everything has arrived: 1572864 of
    // 2097152 bytes is 75, and 999 of 1000 is 99. More bytes than announced still read as 100.
    const int percent = int(std::min<qint64>(100, received * 100 / total));
    return QStringLiteral("%1 من %2 ميغابايت (%3%)").arg(mebibytes(received), mebibytes(total)).arg(percent);
}

void UpdateProgressDialog::rebuild()
{
    const UpdateStates& state = m_cubit.state();
    QString kind;
    if (auto* s = dynamic_cast<const UpdateDownloadingState*>(&state)) {
        // The kind names a set of buttons. A retryable failure and each hand-over action therefore
        // get kinds of their own, since their buttons differ.
        kind = s->verifying() ? QStringLiteral("verifying") : QStringLiteral("downloading");
        setTitle(s->verifying() ? QStringLiteral("جارٍ التحقق من التحديث")
                                : QStringLiteral("جارٍ تنزيل التحديث"));
        m_message->setText(
            s->verifying()
                ? QStringLiteral("يتحقق البرنامج من توقيع الإصدار %1 قبل تثبيته.").arg(s->item.shortVersion)
                : QStringLiteral("يُنزَّل الإصدار %1. يمكنك متابعة استخدام البرنامج.")
                      .arg(s->item.shortVersion));
        if (s->total > 0) {
            m_bar->setRange(0, kSteps);
            // 3 MiB of 4 MiB gives 750 of 1000 steps. The cap keeps the value within the range,
            // since QProgressBar ignores a value outside it.
            m_bar->setValue(int(std::min<qint64>(kSteps, s->received * kSteps / s->total)));
        } else {
            m_bar->setRange(0, 0);
        }
        m_bar->setAccessibleDescription(sizeText(s->received, s->total));
        m_bar->show();
        m_size->setText(sizeText(s->received, s->total));
        m_size->show();
    } else if (auto* f = dynamic_cast<const UpdateFailedState*>(&state)) {
        kind = QStringLiteral("failed") + (f->canRetry ? QStringLiteral("+retry") : QString());
        setTitle(QStringLiteral("تعذّر تحديث البرنامج"));
        m_message->setText(f->message);
        m_bar->hide();
        m_size->hide();
    } else if (auto* r = dynamic_cast<const UpdateReadyState*>(&state)) {
        kind = QStringLiteral("ready") + QString::number(int(r->action));
        setTitle(QStringLiteral("التحديث جاهز"));
        m_message->setText(r->message);
        m_bar->hide();
        m_size->hide();
    } else {
        return; // the prompts close this dialog
    }
    // Progress arrives many times during a download. Rebuilding the buttons each time would take
    // the keyboard focus from them and could remove one in the middle of a press.
    if (kind == m_shown)
        return;
    m_shown = kind;
    clearActions();
    // The actions capture this reference rather than the dialog, so they depend only on the
    // cubit's lifetime.
    UpdateCubit& cubit = m_cubit;
    if (kind == QLatin1String("downloading") || kind == QLatin1String("verifying")) {
        addAction(QStringLiteral("updateCancel"), QStringLiteral("إلغاء"), ActionStyle::secondary,
                  [&cubit] { cubit.cancelDownload(); });
        setEscapeAction([&cubit] { cubit.cancelDownload(); });
    } else {
        if (kind.endsWith(QLatin1String("+retry")))
            addAction(QStringLiteral("updateRetry"), QStringLiteral("إعادة المحاولة"), ActionStyle::primary,
                      [&cubit] { cubit.retry(); });
        // The path is copied into the action, because the state object it comes from can be
        // replaced before the button is pressed.
        if (auto* r = dynamic_cast<const UpdateReadyState*>(&state);
            r && r->action == UpdateHandOver::Action::showLocation)
            addAction(QStringLiteral("updateCopyPath"), QStringLiteral("نسخ المسار"), ActionStyle::secondary,
                      [path = r->path] { ShareSheet::copy(path); });
        addAction(QStringLiteral("updateClose"), QStringLiteral("إغلاق"),
                  kind.endsWith(QLatin1String("+retry")) ? ActionStyle::plain : ActionStyle::primary,
                  [&cubit] { cubit.dismiss(); });
        setEscapeAction([&cubit] { cubit.dismiss(); });
    }
    ui::reapply(this);
    // The new first action takes the keyboard, as when the dialog opened.
    if (isVisible())
        focusFirstAction();
}
