#include "presentation/componants/over_lays.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
QPointer<QWidget> g_host;
}

void OverLays::installToastHost(QWidget* window)
{
    g_host = window;
}

void OverLays::snack(SnakState, const QString& message)
{
    if (!g_host)
        return;
    auto* label = new QLabel(message, g_host);
    label->setObjectName(QStringLiteral("snack"));
    label->adjustSize();
    label->move((g_host->width() - label->width()) / 2, g_host->height() / 2);
    label->show();
    QTimer::singleShot(2000, label, &QObject::deleteLater);
}

void OverLays::yesOrNoDialog(QWidget*, std::function<void()>, const QString&, std::function<void()>, const QString&,
                             const QString&)
{
}
