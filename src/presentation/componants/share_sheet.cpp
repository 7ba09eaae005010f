/*
 * Builds a popup menu that copies a text or passes it to another application through an address.
 * targets() prepares each entry together with its finished address, show() turns the entries into
 * actions, and a triggered action either calls copy() or opens its address, with a snack when
 * opening fails.
 */
#include "presentation/componants/share_sheet.h"

#include "core/utils/feedback.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/over_lays.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>

namespace {
QUrl withQuery(const char* base, std::initializer_list<std::pair<const char*, QString>> items)
{
    // Each value is percent-encoded before joining, so its own separators stay data: a body of
    // "a&b" yields "mailto:?body=a%26b".
    QByteArray query;
    for (const auto& [key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += key;
        query += '=';
        query += QUrl::toPercentEncoding(value);
    }
    // The query is already encoded, hence fromEncoded(); encoding it again would turn "%26" into
    // "%2526".
    return QUrl::fromEncoded(QByteArray(base) + '?' + query, QUrl::StrictMode);
}
} // namespace

QList<ShareSheet::Target> ShareSheet::targets(const QString& text)
{
    // An empty address is what marks the copy entry for show().
    return {
        { QStringLiteral("copy"), QStringLiteral("نسخ النص"), QStringLiteral("content_copy"), QUrl() },
        { QStringLiteral("email"), QStringLiteral("البريد الإلكتروني"), QStringLiteral("email"),
          withQuery("mailto:", { { "body", text } }) },
        { QStringLiteral("whatsapp"), QStringLiteral("واتساب"), QString(),
          withQuery("https://wa.me/", { { "text", text } }) },
        { QStringLiteral("telegram"), QStringLiteral("تيليجرام"), QString(),
          withQuery("https://t.me/share/url", { { "url", text } }) },
    };
}

void ShareSheet::copy(const QString& text)
{
    QApplication::clipboard()->setText(text);
    OverLays::snack(SnakState::success, QStringLiteral("تم نسخ النص إلى الحافظة"));
}

QMenu* ShareSheet::show(QWidget* anchor, const QString& text)
{
    auto* menu = new QMenu(anchor);
    menu->setObjectName(QStringLiteral("shareSheet"));
    // The menu deletes itself when it closes, so the returned pointer must not be kept beyond
    // that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(anchor ? anchor->layoutDirection() : Qt::RightToLeft);
    for (const Target& target : targets(text)) {
        QAction* action = menu->addAction(target.label);
        action->setObjectName(target.id);
        if (!target.icon.isEmpty())
            action->setIcon(AppIcons::icon(target.icon));
        QObject::connect(action, &QAction::triggered, menu, [target, text] {
            if (target.url.isEmpty())
                copy(text);
            else if (!QDesktopServices::openUrl(target.url))
                OverLays::snack(SnakState::failed, QStringLiteral("تعذر فتح التطبيق المناسب للمشاركة"));
        });
    }
    // The menu starts at the anchor's lower corner on the side where reading begins: x is the full
    // width for right-to-left, 0 otherwise. Without an anchor it opens at the mouse pointer.
    const QPoint at = anchor
        ? anchor->mapToGlobal(
            QPoint(anchor->layoutDirection() == Qt::RightToLeft ? anchor->width() : 0, anchor->height()))
        : QCursor::pos();
    menu->popup(at);
    return menu;
}
