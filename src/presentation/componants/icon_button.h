#pragma once

#include <QToolButton>

// A borderless button that shows only an icon: the icon in the middle of a round wash under the
// pointer, the focus ring around it, and the name that a screen reader announces and a tooltip
// shows, since the icon alone says nothing to either ("رجوع", "بحث", "حذف الجهاز", ...).
class IconButton : public QToolButton
{
    Q_OBJECT
public:
    explicit IconButton(const QString& name, QWidget* parent = nullptr);

    // A new name, for a button whose action changes (show or hide a password).
    void setName(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
};
