#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class QMenu;
class QWidget;

// The desktop's share facility: a menu at the share button that copies the text or hands it to
// an application that sends it on (the e-mail client, or WhatsApp and Telegram in the browser).
class ShareSheet
{
public:
    struct Target
    {
        QString id; // "copy", "email", "whatsapp", "telegram"
        QString label; // the menu entry
        QString icon; // an icon of AppIcons, or empty
        QUrl url; // what the entry opens; empty for the copy entry
    };

    // The menu's entries for `text`, in their order. The text goes into each address whole, as one
    // encoded query value, so characters such as "&", "#" or "+" cannot change the address.
    static QList<Target> targets(const QString& text);

    // Puts `text` on the clipboard and confirms it with the success snack "تم نسخ النص إلى الحافظة".
    static void copy(const QString& text);

    // Opens the menu under `anchor` (it closes by itself); yields it so that callers may look at it.
    static QMenu* show(QWidget* anchor, const QString& text);
};
