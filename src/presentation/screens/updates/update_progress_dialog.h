#pragma once

#include "presentation/componants/prompt_dialog.h"

#include <QProgressBar>

class CustomText;
class UpdateCubit;

// A progress bar that fills from the start of the reading direction (the right, in Arabic).
class UpdateProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit UpdateProgressBar(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The download of an update and what became of it: the progress with "إلغاء" (Esc); then a
// failure with its reason ("إعادة المحاولة" when another try may help), or the hand-over with
// where the package is. It follows the update holder's states while it is open.
class UpdateProgressDialog : public PromptDialog
{
    Q_OBJECT
public:
    static inline const QString route = QStringLiteral("updateProgressDialog");

    explicit UpdateProgressDialog(UpdateCubit& cubit, QWidget* parent = nullptr);

    // "1.5 من 2.0 ميغابايت (75%)".
    static QString sizeText(qint64 received, qint64 total);

private:
    void rebuild();

    UpdateCubit& m_cubit;
    CustomText* m_message = nullptr;
    UpdateProgressBar* m_bar = nullptr;
    CustomText* m_size = nullptr;
    QString m_shown; // the kind of state the actions were built for
};
